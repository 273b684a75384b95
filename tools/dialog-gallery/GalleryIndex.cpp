/*
 * Builds the gallery's index page as one HTML string and writes it into the output folder.
 * GalleryIndexHtml writes a header row from kResourceLanguages, then one row per page whose cells
 * AppendPicture fills in the order of that page's pictures. Every module name, image name,
 * caption, error and problem passes through Escaped, so it shows as text and never as markup.
 * WriteGalleryIndex only writes that string and reports whether the stream failed.
 */
#include "GalleryIndex.h"

#include "platform/core/resources/Language.h"

#include <fstream>

namespace {

// Works byte by byte, so the bytes of UTF-8 characters pass unchanged; for example x<y" becomes
// x&lt;y&quot;.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void AppendPicture(std::string& html, const GalleryPicture& picture) {
    html += "<td><figure>";
    // A picture that was not made gets no img element, so its cell holds only the caption and the
    // fault text.
    if (!picture.image.empty()) {
        html +=
            "<img src=\"" + Escaped(picture.image) + "\" alt=\"" + Escaped(picture.caption) + "\">";
    }
    html += "<figcaption>" + Escaped(picture.caption);
    if (!picture.error.empty()) {
        html += "<p class=\"fault\">" + Escaped(picture.error) + "</p>";
    }
    if (!picture.problems.empty()) {
        html += "<ul class=\"fault\">";
        for (const std::string& problem : picture.problems) {
            html += "<li>" + Escaped(problem) + "</li>";
        }
        html += "</ul>";
    }
    html += "</figcaption></figure></td>\n";
}

} // namespace

std::string GalleryIndexHtml(const std::vector<GalleryPage>& pages) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
        "<title>Dialog gallery</title><style>"
        "table{border-collapse:collapse}td,th{border:1px solid #ccc;"
        "padding:4px;vertical-align:top}figure{margin:0}"
        ".fault{color:#b00;font-size:small}"
        "</style></head><body>\n<h1>Dialog gallery</h1>\n<table>\n<tr><th>dialog</th>";
    // The header cells come from kResourceLanguages but the row cells come from page.pictures, so
    // the columns line up only while each page holds one picture per language in that order.
    for (LPCSTR language : kResourceLanguages) {
        html += std::string("<th>") + language + "</th>";
    }
    html += "</tr>\n";
    for (const GalleryPage& page : pages) {
        // The row id is "<module>-<id>", for example VEKDrv-27005, so index.html#VEKDrv-27005
        // lands on that row.
        html += "<tr id=\"" + Escaped(page.dialog.module) + "-" + std::to_string(page.dialog.id) +
                "\"><th>" + Escaped(page.dialog.module) + " " + std::to_string(page.dialog.id) +
                "</th>\n";
        for (const GalleryPicture& picture : page.pictures) {
            AppendPicture(html, picture);
        }
        html += "</tr>\n";
    }
    html += "</table>\n</body></html>\n";
    return html;
}

bool WriteGalleryIndex(const std::string& folder, const std::vector<GalleryPage>& pages) {
    // Binary mode writes the newlines unchanged, and trunc replaces any index left by an earlier
    // run.
    std::ofstream file(folder + "/index.html", std::ios::binary | std::ios::trunc);
    file << GalleryIndexHtml(pages);
    file.close();
    // close flushes the stream, so a failure to open, to write or to flush all show up in fail()
    // here.
    return !file.fail();
}
