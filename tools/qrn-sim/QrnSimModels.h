// The machines qrn-sim can be, by model name: each gives the firmware text
// ("V1.00 <model>") and the scan modes the machine reports ("ON;", "OM%d;").
//   QRN-520  the default: a rotary mode whose lines run around the turn or as
//            a helix, and a swing-axis plane mode on a turntable about X.
//   QRN-560  the same axes, both modes also scanning line segments (ScanDir
//            bit 0x10), the plane mode's turntable turning about Y.
#pragma once

#include "tools/qrn-sim/QrnSimulator.h"

#include <string>
#include <vector>

// The model names, the default first.
std::vector<std::string> QrnSimModelNames();

// Makes the configuration the named machine (its firmware text and modes);
// FALSE, with the configuration unchanged, for a name it does not know.
bool UseQrnSimModel(const std::string& name, QrnSimConfig& config);
