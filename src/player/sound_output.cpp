/*
 * Plays 16-bit mono sample blocks through Qt Multimedia's default audio output. Play stops the
 * previous block, creates the audio sink on first use, and wraps a copy of the samples in a
 * QBuffer that the sink reads from. Stop halts the sink and releases that buffer.
 */
#include "player/sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>

#include "player/speech_synthesizer.h"

namespace lintora::player {

SoundOutput::SoundOutput() = default;

SoundOutput::~SoundOutput() {
    Stop();
}

void SoundOutput::Stop() {
    // The sink is stopped before the buffer it reads from is released.
    if (sink_) sink_->stop();
    buffer_.reset();
}

void SoundOutput::Play(std::vector<int16_t> samples) {
    Stop();
    if (samples.empty()) return;
    if (!sink_) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return;  // no sound server or no output device
        QAudioFormat format;
        format.setSampleRate(kSpeechSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // The format never changes, so this one sink is reused for every later block until it
        // fails.
        sink_ = std::make_unique<QAudioSink>(device, format);
    }
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(QByteArray(reinterpret_cast<const char*>(samples.data()),
                                static_cast<qsizetype>(samples.size() * sizeof(int16_t))));
    buffer_->open(QIODevice::ReadOnly);
    sink_->start(buffer_.get());
    if (sink_->error() != QAudio::NoError) {
        // A sink that failed to open stays failed; the next word tries a fresh one.
        sink_.reset();
        buffer_.reset();
    }
}

}  // namespace lintora::player
