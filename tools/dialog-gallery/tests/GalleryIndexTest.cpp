// The index page: a row per dialog with its pictures in language order, each
// with its caption and the faults found, all as text, never as markup.
#include "tools/dialog-gallery/GalleryIndex.h"

#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

namespace {

// Each picture has the caption "Caption <language>", an image named by GalleryImageName, and no
// error or problems, so each test changes only what it checks.
GalleryPage Page(const std::string& module, UINT id) {
    GalleryPage page{{module, id}, {}};
    for (LPCSTR language : kResourceLanguages) {
        GalleryPicture picture;
        picture.language = language;
        picture.caption = "Caption " + std::string(language);
        picture.image = GalleryImageName(page.dialog, language);
        page.pictures.push_back(picture);
    }
    return page;
}

// Every search starts from last, so rows must come in page order and images in language order; a
// swapped cell is not found. Each caption must also come before the closing </td> of its own cell.
TEST(GalleryIndexTest, RowsShowPicturesSideBySideInLanguageOrder) {
    const std::vector<GalleryPage> pages = {Page("Skavo", 326), Page("VEKDrv", 2005)};
    const std::string html = GalleryIndexHtml(pages);
    size_t last = 0;
    for (const GalleryPage& page : pages) {
        const size_t row = html.find("<tr id=\"" + page.dialog.module, last);
        ASSERT_NE(row, std::string::npos) << page.dialog.module;
        last = row;
        for (const GalleryPicture& picture : page.pictures) {
            const size_t at = html.find("src=\"" + picture.image + "\"", last);
            ASSERT_NE(at, std::string::npos) << picture.image;
            EXPECT_LT(html.find("Caption " + picture.language, at), html.find("</td>", at));
            last = at;
        }
        // The row's last image must still come before that row's closing </tr>.
        EXPECT_LT(last, html.find("</tr>", row));
    }
}

// Picture 1 carries markup in its caption and quotes in a problem; picture 2 has no image and an
// error.
TEST(GalleryIndexTest, CaptionsAndFaultsAreEscaped) {
    GalleryPage page = Page("Tessra", 1007);
    page.pictures[1].caption = "<b>A & B</b>";
    page.pictures[1].problems = {"text does not fit: static 1 \"x<y\""};
    page.pictures[2].image.clear();
    page.pictures[2].error = "not built: no dialog line";
    const std::string html = GalleryIndexHtml({page});
    EXPECT_NE(html.find("&lt;b&gt;A &amp; B&lt;/b&gt;"), std::string::npos);
    // A raw <b>A would mean the caption was emitted as markup.
    EXPECT_EQ(html.find("<b>A"), std::string::npos);
    EXPECT_NE(html.find("static 1 &quot;x&lt;y&quot;"), std::string::npos);
    EXPECT_NE(html.find("not built: no dialog line"), std::string::npos);
    // With its image cleared, picture 2's file name must not appear anywhere in the page.
    EXPECT_EQ(html.find(GalleryImageName(page.dialog, page.pictures[2].language)),
              std::string::npos);
}

} // namespace
