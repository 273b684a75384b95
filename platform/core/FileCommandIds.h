// Command ids of the framework's File commands that a document handles
// itself (Save, Save As); the windowing side's command ids include them.
#pragma once

#include "platform/core/Types.h"

constexpr UINT ID_FILE_SAVE = 0xE103;    // 57603
constexpr UINT ID_FILE_SAVE_AS = 0xE104; // 57604
