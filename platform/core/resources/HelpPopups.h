// Pop-up help texts: short topics shown beside a control when the user asks
// for help on it. A help file is named as "<folder>/<Module>.chm::/<file>":
// the topics lie in the resources of module <Module>, at help/<file stem>.<lang>.txt
// for the language of the texts (help/<file> when that language has none).
// A topic file holds sections:
//     .topic <number>
//     <text lines, up to the next .topic>
// Lines before the first .topic are ignored, and so is a section whose
// .topic line names no number; the text keeps its inner line breaks and
// loses blank lines at its ends.
#pragma once

#include "platform/core/Types.h"

#include <string>
#include <string_view>

// The topic of a control in a help-id table ((control, topic) pairs of
// DWORDs ending with (0, 0)); false when the table does not name the control
// or names it with topic -1 (no help).
bool FindHelpTopic(const DWORD* table, int controlId, DWORD& topic);

// The text of a topic in a topic file's text; false when it has none.
bool FindPopupTopicText(std::string_view file, DWORD topic, std::string& text);

// The text of a topic of a help file path as above; false when the path does
// not name a module's topic file or the file has no such topic.
bool LoadPopupHelpText(const std::string& helpPath, DWORD topic, std::string& text);
