#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "common/status.h"

struct zip;
struct zip_source;

namespace lintora::anki {

// A package is a zip archive (libzip).  This one is built in memory, so that the finished
// file is written in one piece under the program's rule for replacing files.
class ZipWriter {
  public:
    ZipWriter() = default;
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    Status Start();
    // Sound files are stored as they are: deflating MP3s costs time and saves nothing.
    Status Add(const std::string& name, std::string contents, bool compress);
    Status Finish(std::string* archive);

  private:
    Status Failed(const std::string& what);

    zip_source* buffer_ = nullptr;
    zip* archive_ = nullptr;
    std::deque<std::string> contents_;  // the archive reads these when it is finished
};

class ZipReader {
  public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    Status Open(const std::string& path);
    bool Has(const std::string& name) const;
    // The whole entry; refused (as damaged) when it would be larger than `limit` bytes.
    Status Read(const std::string& name, uint64_t limit, std::string* bytes) const;

  private:
    std::string name_;  // the file name, for messages
    zip* archive_ = nullptr;
};

}  // namespace lintora::anki
