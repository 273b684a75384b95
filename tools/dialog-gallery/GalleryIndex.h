// The gallery's index page: one row per dialog, its pictures side by side by
// language with each picture's caption and what the layout check found.
#pragma once

#include "DialogGallery.h"

#include <string>
#include <vector>

// The page as HTML.
std::string GalleryIndexHtml(const std::vector<GalleryPage>& pages);
// Writes it as folder/index.html; false when the file cannot be written.
bool WriteGalleryIndex(const std::string& folder, const std::vector<GalleryPage>& pages);
