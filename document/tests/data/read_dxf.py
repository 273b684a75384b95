# Reads a DXF file with ezdxf and prints its 3DFACE and POLYLINE entities one
# a line: type, layer, then the corners or points as x,y,z.
import sys

import ezdxf


def point(p):
    return "%g,%g,%g" % (p[0], p[1], p[2])


doc = ezdxf.readfile(sys.argv[1])
for entity in doc.modelspace():
    kind = entity.dxftype()
    if kind == "3DFACE":
        corners = [entity.dxf.get(name) for name in ("vtx0", "vtx1", "vtx2", "vtx3")]
        print(kind, entity.dxf.layer, *[point(c) for c in corners])
    elif kind == "POLYLINE":
        flag = "3d" if entity.is_3d_polyline else "2d"
        print(kind, entity.dxf.layer, flag, *[point(p) for p in entity.points()])
    else:
        print(kind)
