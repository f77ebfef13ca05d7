/*
 * Reads and writes the window's remembered state as keys of the INI file that SettingsPath names,
 * the same file that holds the speech choices. LoadRememberedState returns a default-constructed
 * state when that file is absent, and otherwise fills each field from its key. SaveRememberedState
 * writes every key, removes the position key when no position is held, and flushes with sync. Text
 * fields pass through QByteArray, so their bytes come back unchanged.
 */
#include "app/startup/remembered_state.h"

#include <QSettings>

#include "app/startup/speech_settings.h"
#include "common/file_attributes.h"

namespace lintora::app {
namespace {

// The bank/, player/ and window/ keys differ from the speech/ keys, so both sets can share one
// file.
constexpr char kFolder[] = "bank/folder";
constexpr char kBank[] = "bank/bank";
constexpr char kRangeStart[] = "bank/range_start";
constexpr char kRangeEnd[] = "bank/range_end";
constexpr char kNewWordsOnly[] = "bank/new_words_only";
constexpr char kSpeed[] = "player/speed";
constexpr char kPosition[] = "window/position";

// A missing key gives an invalid QVariant, whose byte array is empty, so an absent field loads as
// an empty string.
std::string Bytes(const QSettings& settings, const char* key) {
    return settings.value(key).toByteArray().toStdString();
}

}  // namespace

RememberedState LoadRememberedState(const AppPaths& paths) {
    RememberedState state;
    // Without the file, every field keeps its default and no QSettings object is made.
    if (!FileExists(SettingsPath(paths))) return state;
    const QSettings settings(QString::fromStdString(SettingsPath(paths)), QSettings::IniFormat);
    state.folder = Bytes(settings, kFolder);
    state.bank = Bytes(settings, kBank);
    state.range_start = Bytes(settings, kRangeStart);
    state.range_end = Bytes(settings, kRangeEnd);
    state.new_words_only = settings.value(kNewWordsOnly, false).toBool();
    state.speed = Bytes(settings, kSpeed);
    // Only a stored position sets the optional, so a first run leaves it empty rather than at
    // (0,0).
    if (settings.contains(kPosition)) state.position = settings.value(kPosition).toPoint();
    return state;
}

void SaveRememberedState(const AppPaths& paths, const RememberedState& state) {
    // Nothing is saved unless the data folder already exists, so saving never creates that folder.
    if (!IsDirectory(paths.sys_dir)) return;
    // Only these keys: the file holds the speech choices too.
    QSettings settings(QString::fromStdString(SettingsPath(paths)), QSettings::IniFormat);
    // Names as bytes: a GBK folder name must come back as the same bytes.
    settings.setValue(kFolder, QByteArray::fromStdString(state.folder));
    settings.setValue(kBank, QByteArray::fromStdString(state.bank));
    settings.setValue(kRangeStart, QByteArray::fromStdString(state.range_start));
    settings.setValue(kRangeEnd, QByteArray::fromStdString(state.range_end));
    settings.setValue(kNewWordsOnly, state.new_words_only);
    settings.setValue(kSpeed, QByteArray::fromStdString(state.speed));
    // Removing the key when no position is held makes the next load leave position empty.
    if (state.position) {
        settings.setValue(kPosition, *state.position);
    } else {
        settings.remove(kPosition);
    }
    // sync writes the keys to disk now, not only when the QSettings object is destroyed.
    settings.sync();
}

}  // namespace lintora::app
