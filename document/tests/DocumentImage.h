// A whole document as lines of text, for tests that compare one document
// with another: after an edit and its Undo, say.
#pragma once

#include "model/objects/ObjComplex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The container object by object in tree order: its fields, header and
// area bytes, its place in the tree, every vertex (grid rows, then border
// rows, then a mesh's own list: number, raw and world position, flags,
// ridge index, the facets it belongs to), the boundary lists, every facet
// (number, colour, corners by where they stand) and every ridge; then the
// polygon mesh. Two containers hold the same document when their images
// are equal.
std::vector<std::string> DocumentImage(const C3DObjComplex& objects);

// Success when the images are equal; otherwise the first line that differs.
::testing::AssertionResult SameImage(const std::vector<std::string>& expected,
                                     const std::vector<std::string>& actual);
