// SPDX-FileCopyrightText: 2026 Fuwariko developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's voice in its windows, with an output that records what it is given: what each
// window says and when, the speaker switch (its place, that it takes no focus, that it turns the
// voice off and on for every window), silence while an assistive tool listens, and nothing from a
// hidden window; and, with samples that arrive later (as the web page fetches them), what is said
// once they have come.
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <utility>

#include "guitest.h"
#include "places.h"
#include "speech/clipbook.h"
#include "speech/speech.h"
#include "speech/voiceoutput.h"
#include "texts/awards.h"
#include "texts/phrases.h"
#include "widgets/speakerswitch.h"

namespace {

std::uint64_t g_clock = 1;

// What the windows played: each Play's audio, with what was appended to it (heard as one sound),
// how many Appends and how many Stops came.
struct Heard {
    QList<QByteArray> played;
    int appends = 0;
    int stops = 0;
};

class RecordingOutput : public VoiceOutput {
  public:
    explicit RecordingOutput(Heard& heard) : heard_(heard) {}
    void Play(const QByteArray& pcm) override { heard_.played.append(pcm); }
    void Append(const QByteArray& pcm) override {
        ++heard_.appends;
        if (heard_.played.isEmpty()) {
            heard_.played.append(pcm);
        } else {
            heard_.played.last().append(pcm);
        }
    }
    void Stop() override { ++heard_.stops; }

  private:
    Heard& heard_;
};

QByteArray Audio(const QStringList& words) {
    return ClipBook::Embedded().Audio(words);
}

QList<ClipBook::Segment> Segments(const QStringList& words) {
    return ClipBook::Embedded().Segments(words);
}

bool SameSegments(const QList<ClipBook::Segment>& a, const QList<ClipBook::Segment>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.start == y.start && x.length == y.length;
    });
}

// Samples that are not there until the test lets them come: each Fetch waits for Release. Those
// of `alreadyHere` are there from the start (fetched ahead).
class HeldBack : public ClipSamples {
  public:
    bool Ready(const QList<ClipBook::Segment>& segments) const override {
        return here_ || std::all_of(segments.begin(), segments.end(), [this](const auto& s) {
                   return std::any_of(alreadyHere.begin(), alreadyHere.end(), [&s](const auto& h) {
                       return h.start == s.start && h.length == s.length;
                   });
               });
    }
    void Fetch(const QList<ClipBook::Segment>& segments, std::function<void()> arrived) override {
        asked.append(segments);
        waiting_.push_back(std::move(arrived));
    }
    // Every fetch so far arrives, the oldest first.
    void Release() {
        here_ = true;
        std::vector<std::function<void()>> waiting;
        waiting.swap(waiting_);
        for (const auto& arrived : waiting) {
            arrived();
        }
    }
    QList<QList<ClipBook::Segment>> asked;
    QList<ClipBook::Segment> alreadyHere;

  private:
    bool here_ = false;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace

class VoiceTest : public QObject {
    Q_OBJECT

  private:
    Heard heard_;
    std::unique_ptr<Speech> speech_;
    std::unique_ptr<guitest::ErrorRecorder> errors_;

    // The program's windows made as the program makes them, with a voice; its clips the
    // built-in ones unless `clips` gives them.
    void freshProgram(ClipSamples* later = nullptr, Speech::ClipSource clips = {}) {
        program::DestroyWindows();
        if (!clips) {
            clips = []() -> const ClipBook& { return ClipBook::Embedded(); };
        }
        speech_ = std::make_unique<Speech>(
            std::move(clips), [this] { return std::make_unique<RecordingOutput>(heard_); },
            [] { return guitest::detail::Listening(); }, later);
        heard_ = {};
        guitest::ProgramChoices() = Choices{};
        Services services = guitest::TestServices();
        services.speech = speech_.get();
        program::CreateMainWindow(services, &guitest::ProgramChoices());
        program::CreateHiddenWindows();
        program::MainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(program::MainWindow()));
        guitest::Activate(program::MainWindow());
    }

    QString repeatProblem() {
        return guitest::Find<QLineEdit>(program::PracticeWindow(), "ans1")->accessibleName();
    }

    static void clickSwitch(QWidget* window) {
        QTest::mouseClick(guitest::Find(window, "SpeakerSwitch"), Qt::LeftButton);
    }

  private slots:
    void initTestCase() {
        guitest::SetUpApplication();
        guitest::SetClock([] { return g_clock++; });
    }

    void init() {
        guitest::SetListening(false);
        freshProgram();
        errors_ = std::make_unique<guitest::ErrorRecorder>();
    }

    void cleanup() {
        errors_.reset();
        program::DestroyWindows();
        speech_.reset();
    }

    // The switch sits in a corner that no control of the window covers, with every fixed place
    // kept.
    void switchInAFreeCorner_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("main") << "MainForm";
        QTest::newRow("practice") << "RensyuForm";
        QTest::newRow("sheet") << "Form3";
    }
    void switchInAFreeCorner() {
        QFETCH(QString, window);
        QWidget* form = window == "MainForm" ? static_cast<QWidget*>(program::MainWindow())
                        : window == "RensyuForm"
                            ? static_cast<QWidget*>(program::PracticeWindow())
                            : static_cast<QWidget*>(program::TestSheetWindow());
        auto* speaker = guitest::Find(form, "SpeakerSwitch");
        QCOMPARE(speaker->parentWidget(), form);
        QCOMPARE(form->size(), places::ClientSize(window));
        QVERIFY(form->rect().contains(speaker->geometry()));
        QCOMPARE(speaker->focusPolicy(), Qt::NoFocus);
        for (const places::Place& place : places::All(window)) {
            places::Check(form, place);
            const QWidget* control = form->findChild<QWidget*>(place.name);
            const QRect onWindow(control->mapTo(form, QPoint(0, 0)), control->size());
            QVERIFY2(!onWindow.intersects(speaker->geometry()), qPrintable(place.name));
        }
    }

    // A click on the switch leaves the focus where it was; Tab never reaches it.
    void switchTakesNoFocus() {
        guitest::OpenRepeat(0);
        QWidget* box = QApplication::focusWidget();
        QVERIFY(box != nullptr);
        clickSwitch(program::PracticeWindow());
        QCOMPARE(QApplication::focusWidget(), box);
        for (int i = 0; i < 10; ++i) {
            guitest::TypeKey(program::PracticeWindow(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() !=
                    guitest::Find(program::PracticeWindow(), "SpeakerSwitch"));
        }
    }

    // Opening says the start text and the first problem; each right answer the next problem; the
    // tenth the rank text.
    void repeatRoundIsSaid() {
        guitest::OpenRepeat(1);
        QCOMPARE(heard_.played.size(), 1);
        QCOMPARE(heard_.played.last(), Audio({phrases::StartRepeat(), repeatProblem()}));
        for (int answer = 1; answer < drill::PracticeRound::kLength; ++answer) {
            guitest::AnswerRight(program::PracticeWindow());
            QCOMPARE(heard_.played.size(), answer + 1);
            QCOMPARE(heard_.played.last(), Audio({repeatProblem()}));
        }
        guitest::Tick(program::PracticeWindow(), 42);
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(heard_.played.last(), Audio({awards::PlaceText(5)}));
        QVERIFY(!heard_.played.last().isEmpty());
    }

    // Catches the clips read before they are wanted: the built-in index is read at the first
    // word, not as the voice and its windows are made and shown, and only once.
    void clipsReadAtTheFirstWord() {
        int asked = 0;
        freshProgram(nullptr, [&asked]() -> const ClipBook& {
            ++asked;
            return ClipBook::Embedded();
        });
        QCOMPARE(asked, 0);
        guitest::OpenRepeat(1);
        QCOMPARE(asked, 1);
        QCOMPARE(heard_.played,
                 QList<QByteArray>{Audio({phrases::StartRepeat(), repeatProblem()})});
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(heard_.played.size(), 2);
        QCOMPARE(asked, 1);
    }

    void combinationRoundIsSaid() {
        guitest::Choose(guitest::Find<RadioGroup>(program::MainWindow(), "rgRensyu"), 7);
        QTest::mouseClick(guitest::Find<QPushButton>(program::MainWindow(), "BitBtn2"),
                          Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(program::PracticeWindow()));
        const QString problem =
            guitest::Find<QLineEdit>(program::PracticeWindow(), "Edit1")->accessibleName();
        QVERIFY(problem.endsWith(QStringLiteral(" 10")));
        QCOMPARE(heard_.played.size(), 1);
        QCOMPARE(heard_.played.last(), Audio({phrases::StartCombination(), problem}));
    }

    // A round of 100 seconds or more earns no place: nothing is said at its end.
    void noRankNoWords() {
        guitest::OpenRepeat(0);
        for (int answer = 1; answer < drill::PracticeRound::kLength; ++answer) {
            guitest::AnswerRight(program::PracticeWindow());
        }
        const qsizetype before = heard_.played.size();
        guitest::Tick(program::PracticeWindow(), 100);
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(heard_.played.size(), before);
    }

    // The sheet says its start and first row as it opens, a row as its box is reached by Enter,
    // Tab or a click (not when the window comes back to the front), and the score.
    void sheetIsSaid() {
        guitest::OpenSheet();
        const auto boxes = guitest::FindRow<QLineEdit>(program::TestSheetWindow(), "an", 20);
        QCOMPARE(heard_.played.size(), 1);
        QCOMPARE(heard_.played.last(), Audio({phrases::StartTest(), boxes[0]->accessibleName()}));
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), boxes[1]);
        QCOMPARE(heard_.played.last(), Audio({boxes[1]->accessibleName()}));
        guitest::TypeKey(program::TestSheetWindow(), Qt::Key_Tab);
        QCOMPARE(heard_.played.last(), Audio({boxes[2]->accessibleName()}));
        QTest::mouseClick(boxes[12], Qt::LeftButton);
        QCOMPARE(heard_.played.last(), Audio({boxes[12]->accessibleName()}));
        QVERIFY(boxes[12]->accessibleName().startsWith(QStringLiteral("13ばん")));
        QVERIFY(!heard_.played.last().isEmpty());

        const qsizetype before = heard_.played.size();
        guitest::Activate(program::MainWindow());
        guitest::Activate(program::TestSheetWindow());
        QCOMPARE(heard_.played.size(), before);

        QTest::mouseClick(guitest::Find(program::TestSheetWindow(), "Panel3"), Qt::LeftButton);
        QCOMPARE(heard_.played.last(), Audio({phrases::Score(0)}));
    }

    // Switched off in one window, the voice is silent in all, and what played stops; switched on
    // again, it speaks.
    void switchTurnsTheVoiceOffAndOn() {
        QVERIFY(speech_->on());
        QSignalSpy switched(speech_.get(), &Speech::switched);
        clickSwitch(program::MainWindow());
        QVERIFY(!speech_->on());
        QCOMPARE(switched.size(), 1);
        guitest::OpenRepeat(0);
        guitest::AnswerRight(program::PracticeWindow());
        QVERIFY(heard_.played.isEmpty());
        clickSwitch(program::PracticeWindow());
        QVERIFY(speech_->on());
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(heard_.played.size(), 1);
        const int stops = heard_.stops;
        clickSwitch(program::PracticeWindow());
        QCOMPARE(heard_.stops, stops + 1);
    }

    // While an assistive tool listens the voice starts off; the child can turn it on.
    void offWhileAToolListens() {
        guitest::SetListening(true);
        QVERIFY(!speech_->on());
        guitest::OpenRepeat(0);
        guitest::AnswerRight(program::PracticeWindow());
        QVERIFY(heard_.played.isEmpty());
        clickSwitch(program::PracticeWindow());
        QVERIFY(speech_->on());
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(heard_.played.size(), 1);
    }

    // A window that closes or is minimised stops its words; a hidden window says nothing.
    void nothingFromAHiddenWindow() {
        guitest::OpenRepeat(0);
        const int stops = heard_.stops;
        program::PracticeWindow()->showMinimized();
        QCoreApplication::processEvents();
        QVERIFY(heard_.stops > stops);
        speech_->Say(program::PracticeWindow(), {repeatProblem()});
        QCOMPARE(heard_.played.size(), 1);
        program::PracticeWindow()->showNormal();
        QCoreApplication::processEvents();
        const int stopsBeforeClose = heard_.stops;
        QTest::mouseClick(guitest::Find(program::PracticeWindow(), "Panel2"), Qt::LeftButton);
        QVERIFY(!program::PracticeWindow()->isVisible());
        QVERIFY(heard_.stops > stopsBeforeClose);
        speech_->Say(program::TestSheetWindow(), {phrases::StartTest()});
        QCOMPARE(heard_.played.size(), 1);
    }

    // Samples still to come: the opening's words are fetched, what played stops at once, and the
    // words are said as they arrive; once there, the next problem is said at once.
    void laterSamplesAreSaidWhenTheyArrive() {
        HeldBack later;
        freshProgram(&later);
        guitest::OpenRepeat(1);
        QVERIFY(heard_.played.isEmpty());
        QCOMPARE(heard_.stops, 1);
        QCOMPARE(later.asked.size(), 1);
        QCOMPARE(later.asked[0].size(),
                 ClipBook::Embedded().Segments({phrases::StartRepeat(), repeatProblem()}).size());
        const QByteArray opening = Audio({phrases::StartRepeat(), repeatProblem()});
        later.Release();
        QCOMPARE(heard_.played, QList<QByteArray>{opening});
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(heard_.played.size(), 2);
        QCOMPARE(heard_.played.last(), Audio({repeatProblem()}));
        QCOMPARE(later.asked.size(), 1);
    }

    // The start text fetched ahead and the first problem's samples still to come: the start text
    // plays at once, with the pause after it, and the problem follows it as one sound once its
    // samples arrive. Catches an opening that waits for all its samples although its first words
    // are here (the first word late), and a problem played on its own, cutting the start text.
    void startTextSaidWhileTheProblemComes() {
        HeldBack later;
        later.alreadyHere = Segments({phrases::StartRepeat()});
        freshProgram(&later);
        guitest::OpenRepeat(1);
        const QByteArray start =
            Audio({phrases::StartRepeat()}) + QByteArray(2 * ClipBook::kPauseSamples, '\0');
        QCOMPARE(heard_.played, QList<QByteArray>{start});
        QCOMPARE(later.asked.size(), 1);
        QVERIFY(SameSegments(later.asked[0], Segments({repeatProblem()})));
        later.Release();
        QCOMPARE(heard_.played,
                 QList<QByteArray>{Audio({phrases::StartRepeat(), repeatProblem()})});
        QCOMPARE(heard_.appends, 1);
    }

    // The program asks for the three start texts' samples at idle after the main window's first
    // paint, before any gesture. Catches the step left out or moved after the first word.
    void startTextsFetchedAtIdle() {
        HeldBack later;
        program::DestroyWindows();
        speech_ =
            std::make_unique<Speech>([]() -> const ClipBook& { return ClipBook::Embedded(); },
                                     [this] { return std::make_unique<RecordingOutput>(heard_); },
                                     [] { return guitest::detail::Listening(); }, &later);
        Services services = guitest::TestServices();
        services.speech = speech_.get();
        program::CreateMainWindow(services, &guitest::ProgramChoices());
        program::PrepareWhenIdleAfterFirstPaint();
        program::MainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(program::MainWindow()));
        const auto asked = [&later](const QString& phrase) {
            return std::any_of(later.asked.begin(), later.asked.end(), [&phrase](const auto& a) {
                return SameSegments(a, Segments({phrase}));
            });
        };
        QTRY_VERIFY(asked(phrases::StartRepeat()));
        QVERIFY(asked(phrases::StartCombination()));
        QVERIFY(asked(phrases::StartTest()));
        QVERIFY(heard_.played.isEmpty());
    }

    // Where every sample is at hand (the desktops), asking ahead neither reads the clips nor
    // fetches anything. Catches the desktop's clip index read at start for nothing.
    void prefetchWithEverySampleAtHandDoesNothing() {
        int read = 0;
        Speech speech(
            [&read]() -> const ClipBook& {
                ++read;
                return ClipBook::Embedded();
            },
            [this] { return std::make_unique<RecordingOutput>(heard_); }, [] { return false; });
        speech.Prefetch({phrases::StartRepeat(), phrases::StartTest()});
        QCOMPARE(read, 0);
    }

    // A new problem before the last one's samples came: only the newest is said, whichever
    // fetch answers.
    void aNewerUtteranceSupersedesAWaitingOne() {
        HeldBack later;
        freshProgram(&later);
        guitest::OpenRepeat(1);
        guitest::AnswerRight(program::PracticeWindow());
        QCOMPARE(later.asked.size(), 2);
        const QByteArray newest = Audio({repeatProblem()});
        later.Release();
        QCOMPARE(heard_.played, QList<QByteArray>{newest});
    }

    // Words still waiting for their samples are dropped when their window hides or is minimised
    // or the voice is switched off meanwhile. With the start text fetched ahead, the start text
    // has played, and the problem is not added to it then, nor once the next problem came.
    void waitingWordsDropped_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("startHere");
        for (const bool startHere : {false, true}) {
            const char* ahead = startHere ? ", start text here" : "";
            QTest::addRow("window closed%s", ahead) << "close" << startHere;
            QTest::addRow("window minimised%s", ahead) << "minimise" << startHere;
            QTest::addRow("switched off%s", ahead) << "switch" << startHere;
        }
        QTest::newRow("next problem, start text here") << "answer" << true;
    }
    void waitingWordsDropped() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, startHere);
        HeldBack later;
        if (startHere) {
            later.alreadyHere = Segments({phrases::StartRepeat()});
        }
        freshProgram(&later);
        guitest::OpenRepeat(1);
        const QList<QByteArray> before = heard_.played;
        QCOMPARE(before.size(), startHere ? 1 : 0);
        if (meanwhile == "close") {
            QTest::mouseClick(guitest::Find(program::PracticeWindow(), "Panel2"), Qt::LeftButton);
            QVERIFY(!program::PracticeWindow()->isVisible());
        } else if (meanwhile == "minimise") {
            program::PracticeWindow()->showMinimized();
            QCoreApplication::processEvents();
        } else if (meanwhile == "switch") {
            clickSwitch(program::PracticeWindow());
            QVERIFY(!speech_->on());
        } else {
            guitest::AnswerRight(program::PracticeWindow());
        }
        const QString next = repeatProblem();
        later.Release();
        QCOMPARE(heard_.appends, 0);
        if (meanwhile == "answer") {
            // Only the newest problem is said, on its own.
            QCOMPARE(heard_.played, before + QList<QByteArray>{Audio({next})});
            return;
        }
        QCOMPARE(heard_.played, before);
        if (meanwhile == "minimise") {
            // Shown again, the window speaks at its next problem.
            program::PracticeWindow()->showNormal();
            QCoreApplication::processEvents();
            guitest::Activate(program::PracticeWindow());
            guitest::AnswerRight(program::PracticeWindow());
            QCOMPARE(heard_.played, before + QList<QByteArray>{Audio({repeatProblem()})});
        }
    }
};

QTEST_MAIN(VoiceTest)
#include "voice_test.moc"
