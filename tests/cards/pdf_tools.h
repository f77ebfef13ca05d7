#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <string>

#include "cards/card_sheet.h"

namespace lintora::cards::testing {

// Runs a shell command and returns what it printed on standard output; the exit status goes
// to *status.
inline std::string RunTool(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status) *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

inline std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The value of one "Name:   value" line of pdfinfo.
inline std::string PdfInfo(const std::string& pdf, const std::string& name) {
    const std::string info = RunTool("pdfinfo " + Quoted(pdf) + " 2>&1");
    const size_t at = info.find(name + ":");
    if (at == std::string::npos) return "(no " + name + " in: " + info + ")";
    size_t start = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
}

// The text poppler reads inside one rectangle (points) of a page (1-based).
inline std::string TextIn(const std::string& pdf, int page, const SheetRect& r) {
    const std::string p = std::to_string(page);
    return RunTool("pdftotext -f " + p + " -l " + p + " -r 72 -x " +
                   std::to_string(static_cast<int>(r.x)) + " -y " +
                   std::to_string(static_cast<int>(r.y)) + " -W " +
                   std::to_string(static_cast<int>(r.width)) + " -H " +
                   std::to_string(static_cast<int>(r.height)) + " " + Quoted(pdf) + " -");
}

// Text without any white space, so that wrapped lines compare with the unwrapped original.
inline std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') out += c;
    }
    return out;
}

// One page rendered by poppler at `dpi`, grey.
inline QImage RenderPage(const std::string& pdf, int page, int dpi, const std::string& prefix) {
    const std::string p = std::to_string(page);
    RunTool("pdftoppm -gray -singlefile -f " + p + " -l " + p + " -r " + std::to_string(dpi) + " " +
            Quoted(pdf) + " " + Quoted(prefix));
    QImage image;
    image.load(QString::fromStdString(prefix + ".pgm"));
    return image;
}

}  // namespace lintora::cards::testing
