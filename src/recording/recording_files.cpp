/*
 * Stages the MP3 and its lyrics bytes, in the chosen encoding, as one group and commits them
 * together; a failed stage returns before anything is committed.
 */
#include "recording/recording_files.h"

#include "common/file_replace.h"

namespace lintora::recording {

Status WriteRecordingFiles(const std::string& name, std::string_view mp3,
                           std::string_view lrc_text, LrcEncoding lrc_encoding) {
    FileGroupWriter pair;
    LINTORA_RETURN_IF_ERROR(pair.Stage(name + ".mp3", mp3));
    LINTORA_RETURN_IF_ERROR(pair.Stage(name + ".lrc", LrcFileBytes(lrc_text, lrc_encoding)));
    return pair.Commit();
}

}  // namespace lintora::recording
