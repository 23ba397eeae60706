// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes as WAV (16 kHz, mono, 16-bit) the samples the program plays for a phrase: the clip book's
// audio for its words, through the program's own ClipBook, from the clips built into this tool as
// into the program, or from the clips.index and clips.pcm of another folder (--clips DIR).
//
// usage: say [--clips DIR] WORDS [-o FILE]      one phrase ("23 たす 41 は") to FILE or stdout
//        say [--clips DIR] --list FILE --into DIR  each line of FILE to DIR/<line number>.wav
// Exits with 1 when a phrase has no audio (not a phrase of the program) or a file cannot be had.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QtEndian>
#include <cstdio>
#include <optional>

#include "speech/clipbook.h"

namespace {

constexpr int kRate = 16000;

QByteArray Wav(const QByteArray& samples) {
    QByteArray wav;
    auto add32 = [&wav](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        wav.append(reinterpret_cast<const char*>(&little), 4);
    };
    auto add16 = [&wav](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        wav.append(reinterpret_cast<const char*>(&little), 2);
    };
    wav.append("RIFF");
    add32(36 + static_cast<quint32>(samples.size()));
    wav.append("WAVEfmt ");
    add32(16);
    add16(1);  // PCM
    add16(1);  // mono
    add32(kRate);
    add32(kRate * 2);
    add16(2);
    add16(16);
    wav.append("data");
    add32(static_cast<quint32>(samples.size()));
    wav.append(samples);
    return wav;
}

std::optional<QByteArray> Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file;
    const bool opened = path.isEmpty() ? file.open(stdout, QIODevice::WriteOnly)
                                       : (file.setFileName(path), file.open(QIODevice::WriteOnly));
    return opened && file.write(bytes) == bytes.size();
}

int Fail(const QString& message) {
    QTextStream(stderr) << "say: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    auto option = [&args](const QString& name) -> std::optional<QString> {
        const qsizetype at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.size()) {
            return std::nullopt;
        }
        const QString value = args[at + 1];
        args.remove(at, 2);
        return value;
    };
    const std::optional<QString> clipsDir = option(QStringLiteral("--clips"));
    const std::optional<QString> list = option(QStringLiteral("--list"));
    const std::optional<QString> into = option(QStringLiteral("--into"));
    const QString out = option(QStringLiteral("-o")).value_or(QString());
    if (list.has_value() != into.has_value() || (list ? !args.isEmpty() : args.size() != 1)) {
        return Fail(
            QStringLiteral("usage: say [--clips DIR] WORDS [-o FILE] | "
                           "say [--clips DIR] --list FILE --into DIR"));
    }

    std::optional<QByteArray> index;
    std::optional<QByteArray> samples;
    std::optional<ClipBook> ownBook;
    if (clipsDir) {
        index = Read(QDir(*clipsDir).filePath(QStringLiteral("clips.index")));
        samples = Read(QDir(*clipsDir).filePath(QStringLiteral("clips.pcm")));
        if (!index || !samples) {
            return Fail(QStringLiteral("no clips.index and clips.pcm in ") + *clipsDir);
        }
        ownBook.emplace(*index, *samples);
    }
    const ClipBook& book = ownBook ? *ownBook : ClipBook::Embedded();

    QStringList phrases = args;
    if (list) {
        const std::optional<QByteArray> text = Read(*list);
        if (!text) {
            return Fail(QStringLiteral("cannot read ") + *list);
        }
        phrases = QString::fromUtf8(*text).split(u'\n', Qt::SkipEmptyParts);
        if (!QDir().mkpath(*into)) {
            return Fail(QStringLiteral("cannot make ") + *into);
        }
    }
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        const QByteArray audio = book.Audio(phrases[i]);
        if (audio.isEmpty()) {
            return Fail(QStringLiteral("no clip for \"%1\"").arg(phrases[i]));
        }
        const QString path = list ? QDir(*into).filePath(QStringLiteral("%1.wav").arg(i + 1)) : out;
        if (!Write(path, Wav(audio))) {
            return Fail(QStringLiteral("cannot write ") + (path.isEmpty() ? "stdout" : path));
        }
    }
    return 0;
}
