// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linux: Qt Multimedia's audio sink, fed from memory through a buffer. Built as a module of its
// own, which the program loads when the voice first opens its device (voiceoutput_module.cpp):
// fuwariko_voice_output() makes the output, for the program to own and delete.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtGlobal>

#include "speech/voiceoutput.h"

namespace {

class SinkOutput : public VoiceOutput {
  public:
    SinkOutput() : device_(QMediaDevices::defaultAudioOutput()) {
        format_.setSampleRate(kSampleRate);
        format_.setChannelCount(1);
        format_.setSampleFormat(QAudioFormat::Int16);
        // A first short silence connects to the sound server now rather than at the first word.
        Play(QByteArray(kSampleRate / 20 * 2, '\0'));
    }

    ~SinkOutput() override { Stop(); }

    // Each utterance gets a sink of its own: a sink stopped and started again on Qt 6.4's
    // PulseAudio backend came to play its later sounds garbled, then none at all.
    void Play(const QByteArray& pcm) override {
        Stop();
        if (device_.isNull() || pcm.isEmpty()) {
            return;
        }
        buffer_ = std::make_unique<QBuffer>();
        buffer_->setData(pcm);
        buffer_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device_, format_);
        sink_->start(buffer_.get());
    }

    void Stop() override {
        if (sink_ != nullptr) {
            sink_->stop();
            sink_.reset();
        }
        buffer_.reset();
    }

  private:
    QAudioDevice device_;
    QAudioFormat format_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

}  // namespace

extern "C" Q_DECL_EXPORT VoiceOutput* fuwariko_voice_output() {
    return new SinkOutput;
}
