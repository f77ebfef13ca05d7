/*
 * Converts simplified Chinese to traditional through one process-wide OpenCC converter, opened on
 * first use under a mutex; any failure returns the text as given.
 */
#include "speech/traditional_chinese.h"

#include <opencc/opencc.h>

#include <cstdlib>
#include <mutex>

namespace lintora::speech {
namespace {

const opencc_t kNoConverter = reinterpret_cast<opencc_t>(-1);

}  // namespace

std::string ToTraditionalChinese(std::string_view text) {
    // One converter for the process, opened on first use; calls take turns.
    static std::mutex mutex;
    static opencc_t converter = nullptr;
    std::lock_guard lock(mutex);
    // A failed open leaves the -1 handle stored, so it is never retried and every later call
    // returns the text unchanged.
    if (converter == nullptr) converter = opencc_open(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD);
    if (converter == kNoConverter || text.empty()) return std::string(text);
    char* converted = opencc_convert_utf8(converter, text.data(), text.size());
    if (converted == nullptr) return std::string(text);
    std::string result(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

}  // namespace lintora::speech
