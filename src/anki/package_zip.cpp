/*
 * ZipWriter assembles a zip archive entirely in memory: Start opens an archive over an empty
 * libzip buffer source, each Add queues an entry whose bytes the writer keeps alive, and Finish
 * writes the archive into that buffer and copies it out, so the calls must come in that order.
 * ZipReader opens a package file read only and reads whole entries up to a size limit, naming the
 * file in its messages.
 */
#include "anki/package_zip.h"

#include <zip.h>

#include <cerrno>
#include <filesystem>

namespace lintora::anki {

ZipWriter::~ZipWriter() {
    // zip_discard drops an unfinished archive without writing it; buffer_ is freed separately
    // because zip_source_keep gave the writer its own reference.
    if (archive_ != nullptr) zip_discard(archive_);
    if (buffer_ != nullptr) zip_source_free(buffer_);
}

Status ZipWriter::Failed(const std::string& what) {
    const char* detail = archive_ != nullptr ? zip_strerror(archive_) : "out of memory";
    return Status::IOError("package: " + what + " (" + detail + ")");
}

Status ZipWriter::Start() {
    zip_error_t error;
    zip_error_init(&error);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer_ == nullptr) return Failed("cannot start");
    // The archive lets go of its source when it is closed; the bytes are wanted after that.
    zip_source_keep(buffer_);
    // ZIP_TRUNCATE starts the archive empty, whatever the buffer holds.
    archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive_ == nullptr) return Failed("cannot start");
    return Status::Ok();
}

Status ZipWriter::Add(const std::string& name, std::string contents, bool compress) {
    // libzip reads these bytes only at zip_close and the source neither copies nor frees them; a
    // deque keeps each earlier string at its address when another is appended.
    contents_.push_back(std::move(contents));
    const std::string& data = contents_.back();
    zip_source_t* source = zip_source_buffer(archive_, data.data(), data.size(), 0);
    if (source == nullptr) return Failed("cannot add " + name);
    const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that zip_file_add did not take is still the caller's to free.
        zip_source_free(source);
        return Failed("cannot add " + name);
    }
    if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
        return Failed("cannot add " + name);
    }
    return Status::Ok();
}

Status ZipWriter::Finish(std::string* archive) {
    if (zip_close(archive_) != 0) return Failed("cannot finish");
    // The closed archive no longer exists, so clearing the pointer keeps the destructor from
    // discarding it; after a failed close it stays set and is discarded there.
    archive_ = nullptr;
    zip_stat_t stat;
    if (zip_source_stat(buffer_, &stat) != 0 || zip_source_open(buffer_) != 0) {
        return Status::IOError("package: cannot read the finished archive");
    }
    archive->resize(static_cast<size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer_, archive->data(), stat.size);
    zip_source_close(buffer_);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        return Status::IOError("package: cannot read the finished archive");
    }
    contents_.clear();
    return Status::Ok();
}

ZipReader::~ZipReader() {
    if (archive_ != nullptr) zip_discard(archive_);
}

Status ZipReader::Open(const std::string& path) {
    name_ = std::filesystem::path(path).filename().string();
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive_ != nullptr) return Status::Ok();
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string detail = zip_error_strerror(&error);
    const int system = zip_error_code_system(&error);
    zip_error_fini(&error);
    // Open, read and missing-file failures become system errors; ZIP_ER_NOENT carries no errno of
    // its own, so ENOENT is given. Any other code means the file is not a usable zip.
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_NOENT) {
        return Status::FromSystemError(code == ZIP_ER_NOENT ? ENOENT : system, path + ": " + detail);
    }
    return Status::Corruption(name_ + ": not an Anki package (" + detail + ")");
}

bool ZipReader::Has(const std::string& name) const {
    return zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

Status ZipReader::Read(const std::string& name, uint64_t limit, std::string* bytes) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return Status::Corruption(name_ + ": no " + name + " in the package");
    }
    // The declared size is checked before anything is allocated: with a limit of 1000, an entry of
    // 5000 bytes is refused unread.
    if (stat.size > limit) {
        return Status::Corruption(name_ + ": " + name + " is too large (" +
                                  std::to_string(stat.size) + " bytes)");
    }
    zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
    if (file == nullptr) {
        return Status::Corruption(name_ + ": cannot read " + name + " (" +
                                  zip_strerror(archive_) + ")");
    }
    bytes->resize(static_cast<size_t>(stat.size));
    const zip_int64_t read = zip_fread(file, bytes->data(), stat.size);
    // The message is taken before zip_fclose releases the file.
    const std::string detail = zip_file_strerror(file);
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        return Status::Corruption(name_ + ": cannot read " + name + " (" + detail + ")");
    }
    return Status::Ok();
}

}  // namespace lintora::anki
