/*
 * Splits a Chinese definition into spoken pieces using the installed pinyin dictionary. It then
 * either joins them into a reading line or synthesizes them one after another into a single sink.
 * The espeak-ng voice switches with each piece's kind, and every pause adds the same block of
 * silence.
 */
#include "speech/definition_speech.h"

#include <vector>

#include "speech/mandarin_reading.h"
#include "speech/speech_synthesizer.h"

namespace lintora::speech {

std::string DefinitionReading(std::string_view definition) {
    return PiecesLine(ReadDefinitionAloud(definition, InstalledPinyinDictionary()));
}

bool SynthesizeDefinitionSpeech(std::string_view definition, int32_t words_per_minute,
                                const SampleBlockSink& sink) {
    const std::vector<SpokenPiece> pieces =
        ReadDefinitionAloud(definition, InstalledPinyinDictionary());
    // At 22050 Hz and 250 ms this is 5512 silent samples; integer division drops the half sample.
    const std::vector<int16_t> pause(static_cast<size_t>(kSpeechSampleRate) * kDefinitionPauseMs /
                                     1000);
    bool stopped = false;
    // A sink that ended the synthesis ends the whole definition.
    const SampleBlockSink piece_sink = [&](const int16_t* samples, size_t count) {
        stopped = !sink(samples, count);
        return !stopped;
    };
    for (const SpokenPiece& piece : pieces) {
        bool ok = true;
        switch (piece.kind) {
            case SpokenPiece::Kind::kPinyin:
            case SpokenPiece::Kind::kHanzi:
                // Hanzi pieces go to the same pinyin voice as pinyin pieces.
                ok = EspeakSynthesize(kMandarinPinyinVoice, piece.text, words_per_minute,
                                      piece_sink);
                break;
            case SpokenPiece::Kind::kLetters:
                ok = EspeakSynthesize(kEspeakDefaultVoice, piece.text, words_per_minute,
                                      piece_sink);
                break;
            case SpokenPiece::Kind::kPause:
                piece_sink(pause.data(), pause.size());
                break;
        }
        // A failing voice ends the definition with false. A sink that asked to stop ends it with
        // true and skips the pieces that are left.
        if (!ok) return false;
        if (stopped) return true;
    }
    return true;
}

}  // namespace lintora::speech
