// Making scan objects by class: the container's scan intake and object-list
// loader ask here for a new, not yet reset object of a class. A class that is
// still abstract in this build (its display building lives with the view
// side) is made only by an installed maker.
#pragma once

#include "model/scan/ScanDefaults.h"

class C3DObject;

// Makes a new object of the class, or null when it cannot.
using ScanObjectMaker = C3DObject* (*)(ScanObjectClass cls);

// A new object of the class (not reset): the installed maker's, else the
// class itself when it is concrete; null when neither can make it.
C3DObject* NewScanObject(ScanObjectClass cls);
// Installs the maker used by NewScanObject (null: back to the classes).
// Returns the maker installed before.
ScanObjectMaker SetScanObjectMaker(ScanObjectMaker maker);

// The class of an object by its type name ("RECT", "ROTARY", "LINE",
// "POINT", "POLYMESH"); false for any other name.
bool ScanObjectClassOfType(const char* typeName, ScanObjectClass* pClass);
