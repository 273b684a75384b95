// The face neighbours of a cube lattice's cubes, asked for in cube order.
//
// The lattice keeps its cubes sorted by position number, so as the cubes are
// visited in order, the neighbour position in each direction only grows: one
// cursor per direction walks forward through the cubes and finds every
// neighbour without a lookup in the lattice's position hash.
#pragma once

class CCubeLattice;

class CCubeNeighbourWalk {
public:
    static constexpr int NONE = -1;

    explicit CCubeNeighbourWalk(CCubeLattice& lattice) : m_lattice(lattice) {}

    // The numbers of the cube's face neighbours in the directions
    // DIR_MINUS_X .. DIR_PLUS_Z, NONE where the lattice keeps no cube; the
    // same as CCubeLattice::Neighbour. nCube must not decrease from one call
    // to the next.
    void Neighbours(int nCube, int aNeighbours[6]);

private:
    CCubeLattice& m_lattice;
    int m_aCursor[6] = {0, 0, 0, 0, 0, 0};
};
