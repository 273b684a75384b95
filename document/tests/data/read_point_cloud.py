# Reads a point-cloud text file with numpy and prints the shape of the array
# and every point as x,y,z with the given separator (comma, space or tab).
import sys

import numpy

separators = {"comma": ",", "space": None, "tab": "\t"}
points = numpy.loadtxt(sys.argv[1], delimiter=separators[sys.argv[2]], ndmin=2)
print(points.shape[0], points.shape[1])
for x, y, z in points:
    print("%g,%g,%g" % (x, y, z))
