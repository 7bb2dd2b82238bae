// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/Execute.h"
#include "log/LogWindow.h"
#include "progress/Progress.h"
#include "support/ModalAnswerer.h"
#include "widgets/HAbstractTableModel.h"
#include "widgets/HDialog.h"
#include "widgets/HProgressBar.h"
#include "widgets/HSortFilterProxyModel.h"
#include "widgets/HTableView.h"
#include "widgets/HTextEdit.h"
#include "widgets/PasswdLineEdit.h"
#include "widgets/PasswdTextEdit.h"
#include "yumio/YumIODialogs.h"

#include <QAbstractItemModelTester>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <map>
#include <sys/wait.h>

namespace {

using Log::Entry;

// Appends as a producer does: under the lock, announced after it.
void add(Log::EntryList& list, QList<Entry> const& entries)
{
    list.lock();
    list.append(entries);
    list.unlock();
    list.emitAppended();
}

// The rendered lines without the time each starts with, joined by '|'.
QString shown(Log::Window& window)
{
    QTextDocument const* document = window.findChild<HTextEdit*>()->document();
    if (document->isEmpty())
        return QString();
    QStringList lines = document->toPlainText().split('\n');
    for (QString& line : lines)
        line.remove(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d ")));
    return lines.join('|');
}

// Two columns: a value of any type and a name that breaks ties.
class PairModel : public HAbstractTableModel
{
public:
    QList<QPair<QVariant, QString>> rows;

    int rowCount(QModelIndex const& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(QModelIndex const& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(QModelIndex const& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        auto const& row = rows.at(index.row());
        return index.column() == 0 ? row.first : QVariant(row.second);
    }
    void add(QVariant const& value, QString const& name)
    {
        beginInsertRows(QModelIndex(), int(rows.size()), int(rows.size()));
        rows.append({value, name});
        endInsertRows();
    }
};

QStringList namesInOrder(QAbstractItemModel const& proxy)
{
    QStringList names;
    for (int row = 0; row < proxy.rowCount(); ++row)
        names << proxy.index(row, 1).data().toString();
    return names;
}

struct State
{
    QString real, shown;
    int cursor, shadowCursor;
    QWidget* shadow;
};

// What either editor holds, with its hidden twin.
State state(QWidget* editor)
{
    if (auto* line = qobject_cast<PasswdLineEdit*>(editor)) {
        auto* shadow = line->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        return {line->realText(), line->text(), line->cursorPosition(), shadow->cursorPosition(),
            shadow};
    }
    auto* text = qobject_cast<PasswdTextEdit*>(editor);
    auto* shadow = text->findChild<QTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return {text->realPlainText(), text->toPlainText(), text->textCursor().position(),
        shadow->textCursor().position(), shadow};
}

// A shown, active window holding an editor with real text above the plain
// field "next".
QWidget* editorIn(QWidget& window, bool multiline, QString const& real)
{
    auto* line = multiline ? nullptr : new PasswdLineEdit;
    auto* text = line ? nullptr : new PasswdTextEdit(40, 4);
    line ? line->setRealText(real) : text->setRealPlainText(real);
    QWidget* editor = line ? static_cast<QWidget*>(line) : text;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(editor);
    layout->addWidget(new QLineEdit);
    layout->itemAt(1)->widget()->setObjectName(QStringLiteral("next"));
    window.show();
    window.activateWindow();
    [[maybe_unused]] bool const active = QTest::qWaitForWindowActive(&window);
    editor->setFocus();
    return editor;
}

void editorKinds()
{
    QTest::addColumn<bool>("multiline");
    QTest::newRow("line") << false;
    QTest::newRow("text") << true;
}

// Runs body in a worker thread while this thread handles events, or here.
void runIn(bool worker, std::function<void()> const& body)
{
    if (!worker)
        return body();
    std::unique_ptr<QThread> thread(QThread::create(body));
    thread->start();
    for (QDeadlineTimer limit(30000); !thread->wait(5) && !limit.hasExpired();)
        QCoreApplication::processEvents();
    if (!thread->isFinished())
        qFatal("the worker never finished");
}

// Notes the total value each panel update carries.
void record(Progress* progress, QStringList* log)
{
    auto note = [log](Steps total) { log->append(QString::number(total)); };
    QObject::connect(progress, &Progress::startItemSig, [=](QString, Steps v, Steps) { note(v); });
    QObject::connect(progress, &Progress::changeItemActsSig, note);
    QObject::connect(progress, &Progress::setItemValueSig, [=](Steps v, Steps) { note(v); });
    QObject::connect(progress, &Progress::endItemActsSig, note);
    QObject::connect(progress, &Progress::setTotalValueSig, note);
}

// Runs a script of panel calls, named after the panel's functions. A "value"
// first sleeps past the 10 ms throttle, so that it always passes.
void play(Progress& p, QString const& script)
{
    QString const t = QStringLiteral("t");
    std::map<QString, std::function<void(Steps, Steps)>> const calls {
        {"total", [&](Steps a, Steps) { p.startTotal(t, a); }},
        {"item", [&](Steps a, Steps b) { p.startItem(t, a, b); }},
        {"acts", [&](Steps a, Steps b) { p.setupItemActs(a, b); }},
        {"change", [&](Steps a, Steps) { p.changeItemActs(a); }},
        {"act", [&](Steps a, Steps b) { p.startItemAct(t, a, b); }},
        {"value", [&](Steps a, Steps) { p.setItemValue(a); }},
        {"end", [&](Steps, Steps) { p.endItemActs(); }},
        {"totalValue", [&](Steps a, Steps) { p.setTotalValue(a); }},
        {"reset", [&](Steps, Steps) { p.reset(); }},
    };
    for (QString const& call : script.split(QStringLiteral("; "))) {
        QStringList const a = call.split(QLatin1Char(' '));
        if (a.at(0) == QLatin1String("value"))
            QThread::msleep(12);
        calls.at(a.at(0))(a.value(1).toULongLong(), a.value(2).toULongLong());
    }
}

// Whether a bar shows "value/tail", scaled to the same ratio beyond int range.
bool barShows(HProgressBar const& bar, QString const& expected)
{
    double const value = expected.section('/', 0, 0).toDouble();
    double const tail = expected.section('/', 1).toDouble();
    return tail <= INT_MAX ? bar.value() == value && bar.maximum() == tail
                           : qAbs(value / tail - double(bar.value()) / bar.maximum()) < 1e-6;
}

} // namespace

// The basic widgets (the table view and the typed, tie-breaking proxy, the
// editors that mask the passwords of URLs), the log window, the launching of
// outside programs, and the progress panel and the engine's dialogs, both
// driven from a worker thread through a minion in the GUI thread.
class TestBasicWidgets : public QObject
{
    Q_OBJECT

private slots:
    void dialogIgnoresReturn_data();
    void dialogIgnoresReturn();
    void logFollowsEntries();
    void executeLeavesNoChild_data();
    void executeLeavesNoChild();
    void sortsByTypeWithTieBreak_data();
    void sortsByTypeWithTieBreak();
    void filterChangeResortsByHeader();
    void editing_data();
    void editing();
    void clickAndTab_data() { editorKinds(); }
    void clickAndTab();
    void nothingRevealed_data() { editorKinds(); }
    void nothingRevealed();
    void progress_data();
    void progress();
    void throttleKeepsTheFinalValue();
    void dialogs_data();
    void dialogs();
};

void TestBasicWidgets::dialogIgnoresReturn_data()
{
    QTest::addColumn<bool>("hdialog");
    QTest::addColumn<int>("key");
    QTest::newRow("HDialog Return") << true << int(Qt::Key_Return);
    QTest::newRow("HDialog Enter") << true << int(Qt::Key_Enter);
    // The plain dialog proves the key would reach the default button.
    QTest::newRow("QDialog Return") << false << int(Qt::Key_Return);
}

void TestBasicWidgets::dialogIgnoresReturn()
{
    QFETCH(bool, hdialog);
    QFETCH(int, key);
    std::unique_ptr<QDialog> dialog(hdialog ? new HDialog : new QDialog);
    auto* field = new QLineEdit(dialog.get());
    auto* button = new QPushButton(QStringLiteral("Go"), dialog.get());
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    dialog->show();
    QTest::keyClick(field, Qt::Key(key));
    QCOMPARE(dialog->isVisible(), hdialog);
}

// Only lines up to the chosen level are shown, batches from a worker whole
// and in order. Hidden, the window renders nothing, not even what was
// announced before Escape hid it.
void TestBasicWidgets::logFollowsEntries()
{
    Log::EntryList list;
    Log::Window window(list);
    // Lines are shown literally, whatever looks like markup, blanks included.
    add(list, {Entry(Log::Message, 4, "<b>four</b>"), Entry(Log::Heading, 10, "  t\te n")});
    window.show();
    QCOMPARE(shown(window), QString());
    window.findChild<QSpinBox*>()->setValue(10);
    QCOMPARE(shown(window), QStringLiteral("<b>four</b>|  t\te n"));
    window.findChild<QSpinBox*>()->setValue(4);
    QList<QList<Entry>> batches(20);
    QStringList expected {"<b>four</b>"};
    for (int i = 0; i < 200; ++i) {
        batches[i / 10].append(Entry(Log::Output, i % 2 ? 1 : 5, QString::number(i)));
        if (i % 2)
            expected.append(QString::number(i));
    }
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (QList<Entry> const& batch : std::as_const(batches))
            add(list, batch);
    }));
    worker->start();
    QTRY_COMPARE(shown(window), expected.join('|'));
    QVERIFY(worker->wait(10000));

    worker.reset(QThread::create([&list] { add(list, {Entry(Log::Error, 0, "late")}); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(shown(window), QString());
    int changes = 0;
    connect(window.findChild<HTextEdit*>()->document(), &QTextDocument::contentsChanged, this,
        [&changes] { ++changes; });
    QCoreApplication::processEvents();
    QCOMPARE(changes, 0);
    window.show();
    QCOMPARE(shown(window), expected.join('|') + "|late");
}

void TestBasicWidgets::executeLeavesNoChild_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("program runs") << true;
    QTest::newRow("program missing") << false;
}

void TestBasicWidgets::executeLeavesNoChild()
{
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QByteArray path(exists ? "/bin/sh" : "/nonexistent/viewer"), flag("-c");
    // Runs until told to go (five seconds at most), so it runs still when execute returns.
    QByteArray run("cd \"$0\"; for i in $(seq 99); do [ -e go ] && break; sleep .05; done; >ran");
    QByteArray where = QFile::encodeName(dir.path());
    char* argv[] = {path.data(), flag.data(), run.data(), where.data(), nullptr};
    Execute::execute(nullptr, argv);
    // Not waited for, and not our child: nothing is left to reap.
    errno = 0;
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    QCOMPARE(errno, ECHILD);
    QVERIFY(!QFile::exists(dir.filePath("ran")));
    QVERIFY(QFile(dir.filePath("go")).open(QIODevice::WriteOnly));
    if (exists)
        QTRY_VERIFY(QFile::exists(dir.filePath("ran")));
}

void TestBasicWidgets::sortsByTypeWithTieBreak_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    // Numbers by value, not by text; equal values by the secondary column.
    QTest::newRow("int") << QVariantList {10, 9, 10, -1} << "d b a c";
    // Code-unit order: any upper-case initial before any lower-case one.
    QTest::newRow("string") << QVariantList {"apple", "Zebra", "apple", "Apple"} << "d b a c";
}

void TestBasicWidgets::sortsByTypeWithTieBreak()
{
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    PairModel model;
    HSortFilterProxyModel proxy(1);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&model);
    char name = 'a';
    for (QVariant const& value : values)
        model.add(value, QString(QChar(name++)));
    proxy.sort(0, Qt::AscendingOrder);
    QCOMPARE(namesInOrder(proxy).join(' '), expected);
}

void TestBasicWidgets::filterChangeResortsByHeader()
{
    PairModel model;
    for (int i = 0; i < 6; ++i)
        model.add(i, QStringLiteral("n%1").arg(i));
    QMainWindow window;
    auto* view = new HTableView(QStyleOptionViewItem::Left, 1, INT_MAX, &window);
    window.setCentralWidget(view);
    auto* proxy = new HSortFilterProxyModel(1, &window);
    proxy->setSourceModel(&model);
    view->setModel(proxy);
    QAbstractItemModelTester tester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    view->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(namesInOrder(*proxy).first(), "n5");

    // The same column clicked again keeps its order; another starts ascending.
    view->sortByColumn(0);
    QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    proxy->setFilterKeyColumn(1);
    proxy->setFilterRegularExpression(QStringLiteral("n[1-4]"));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(namesInOrder(*proxy).join(' '), "n4 n3 n2 n1");
    view->sortByColumn(1);
    QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(namesInOrder(*proxy).first(), "n1");
}

void TestBasicWidgets::editing_data()
{
    QTest::addColumn<bool>("multiline");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("position"); // of the cursor before the keys
    QTest::addColumn<QString>("keys"); // '<' Backspace, '>' Delete
    QTest::addColumn<QString>("after"); // the real text; what "[]" enclose is shown masked
    QTest::addColumn<int>("cursor");
    QString const line = "http://joe:secret@host"; // the password starts at 11
    QString const text = "http://a:first@h\nhttp://b:second@h"; // the second line at 17
    QTest::newRow("line, type, backspace, delete inside") << false << line << 14 << "XY<<<>>"
                                                          << "http://[joe:set]@host" << 13;
    QTest::newRow("line, break the address") << false << line << 7 << "<"
                                             << "http:/joe:secret@host" << 6;
    QTest::newRow("text, two on a line") << true << "http://a:p@h http://b:qq@h" << 0 << ""
                                         << "http://[a:p]@h http://[b:qq]@h" << 0;
    QTest::newRow("text, second line") << true << text << 28 << "<EE"
                                       << "http://[a:first]@h\nhttp://[b:sEEcond]@h" << 29;
    QTest::newRow("text, replace the first") << true << text << 14 << "<<<<<pw"
                                             << "http://[a:pw]@h\nhttp://[b:second]@h" << 11;
    QTest::newRow("text, tab is text") << true << "http://a:pw@h" << 13 << "\t"
                                       << "http://[a:pw]@h\t" << 14;
}

// Keys reach the shown editor and its shadow alike; the shadow holds the real
// text, the editor shows it with the password masked.
void TestBasicWidgets::editing()
{
    QFETCH(bool, multiline);
    QFETCH(QString, before);
    QFETCH(int, position);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    QWidget window;
    QWidget* edit = editorIn(window, multiline, before);
    QTest::keyClick(edit, Qt::Key_Home, multiline ? Qt::ControlModifier : Qt::NoModifier);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
    for (QChar key : keys) {
        if (key == u'<' || key == u'>')
            QTest::keyClick(edit, key == u'<' ? Qt::Key_Backspace : Qt::Key_Delete);
        else
            QTest::keyClicks(edit, key);
    }
    QChar const mask(
        edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit));
    QString shown = after;
    QRegularExpression const span(QStringLiteral("\\[([^]]*)\\]"));
    for (auto m = span.match(shown); m.hasMatch(); m = span.match(shown))
        shown.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(1), mask));
    State const s = state(edit);
    QCOMPARE(s.real, after.remove(u'[').remove(u']'));
    QCOMPARE(s.shown, shown);
    QCOMPARE(s.cursor, cursor);
    QCOMPARE(s.shadowCursor, cursor);
}

// A click moves the shadow's cursor as well; a Tab moves the focus once.
void TestBasicWidgets::clickAndTab()
{
    QFETCH(bool, multiline);
    QWidget window;
    QWidget* edit = editorIn(window, multiline,
        multiline ? QStringLiteral("http://a:pw@h\nhttp://b:pw@h")
                  : QStringLiteral("http://a:pw@h"));
    // Where shown and real text agree: on the second line, or inside "http://".
    auto* text = qobject_cast<PasswdTextEdit*>(edit);
    if (text) {
        QTextCursor at(text->document());
        at.setPosition(22);
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->cursorRect(at).center());
    } else {
        int const x = edit->contentsRect().left() + 2
            + edit->fontMetrics().horizontalAdvance(QStringLiteral("http:/"));
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    }
    State const s = state(edit);
    QVERIFY(s.cursor > (multiline ? 17 : 0));
    QCOMPARE(s.shadowCursor, s.cursor);
    QTest::keyClicks(edit, QStringLiteral("Q"));
    QCOMPARE(state(edit).real.indexOf(QLatin1Char('Q')), s.cursor);

    if (text)
        text->setTabChangesFocus(true);
    QTRY_VERIFY(edit->hasFocus());
    // The shadow gets the Tab as well; a second focus move would leave "next".
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("next"))->hasFocus());
    QVERIFY(!state(edit).real.contains(u'\t'));
}

// The shadow holding the real text is never shown, no context menu or drop
// reaches the editor, and a drag carries no password.
void TestBasicWidgets::nothingRevealed()
{
    QFETCH(bool, multiline);
    QWidget window;
    QWidget* edit = editorIn(window, multiline, QStringLiteral("http://joe:hush@host"));
    QWidget* shadow = state(edit).shadow;
    shadow->show();
    window.hide();
    window.show();
    QVERIFY(!shadow->isVisible());

    auto* text = qobject_cast<PasswdTextEdit*>(edit);
    QWidget* target = text ? text->viewport() : edit;
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    QWidget* popup = QApplication::activePopupWidget();
    if (popup)
        popup->close();
    QVERIFY(!popup);
    QVERIFY(!edit->acceptDrops() && !target->acceptDrops());

    // Press on the selection and move far enough to start a drag; the
    // offscreen drag returns at once and the drag objects outlive it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QPoint const from(target->fontMetrics().horizontalAdvance(QLatin1Char('h')), 5);
    QPoint const to = from + QPoint(0, 3 * QApplication::startDragDistance() + 10);
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QTest::mouseMove(target, to);
    QStringList carried;
    for (QDrag* drag : edit->findChildren<QDrag*>())
        carried.append(drag->mimeData() ? drag->mimeData()->text() : QStringLiteral("(none)"));
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
    QVERIFY(!carried.isEmpty() || !multiline); // the line editor starts no drag
    QVERIFY2(!carried.join(u' ').contains(QStringLiteral("hush")), qPrintable(carried.join(u' ')));
}

void TestBasicWidgets::progress_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("worker");
    // The totals the updates carry, in order; where given, what the total and item bars show.
    QTest::addColumn<QString>("expected");
    auto const row = [](char const* tag, char const* script, char const* expected) {
        for (bool worker : {false, true}) // in the GUI thread and in a worker
            QTest::addRow("%s%s", tag, worker ? ", worker" : "") << script << worker << expected;
    };
    row("item tail 0", "total 1000; item 100 0; value 5", "0 100 | 100/1000 0/0");
    row("values clamped to the tails", "total 1000; totalValue 2000; item 200 50; value 70",
        "1000 0 200 | 200/1000 50/50");
    row("act end beyond the count",
        "total 1000; acts 300 3; act 10 1; value 10; act 20 5; value 10; end", "0 100 100 200 300");
    row("acts count 0", "total 1000; acts 300 0; act 10 2; value 5; end", "0 0 300");
    row("change acts to 0", "total 1000; item 100 1; acts 300 3; act 10 1; change 0", "0 100 400");
    // The end of the act moves before its start: the total bar runs backwards.
    row("more acts in the middle of an act",
        "total 1000; acts 300 3; act 10 1; act 10 2; change 12; value 5", "0 100 50 75");
    row("reset restarts at 0", "total 1000; item 100 10; reset; total 500; item 100 10", "0 0");
    row("values beyond int scaled",
        "total 8000000000; item 4000000000 6000000000; value 3000000000",
        "0 2000000000 | 2000000000/8000000000 3000000000/6000000000");
    row("product beyond 64 bits",
        "total 9223372036854775808; item 4611686018427387904 1099511627776; value 549755813888",
        "0 2305843009213693952 | 2305843009213693952/9223372036854775808 "
        "549755813888/1099511627776");
}

void TestBasicWidgets::progress()
{
    QFETCH(QString, script);
    QFETCH(bool, worker);
    QFETCH(QString, expected);
    HProgressBar total, item;
    QStringList log;
    Progress* progress = nullptr;
    bool delivered = false;
    QTimer::singleShot(0, this, [&delivered] { delivered = true; });
    runIn(worker, [&] {
        progress = new Progress(&total, &item);
        record(progress, &log);
        play(*progress, script);
        // Handed over so that it can be deleted here once the bars are checked.
        progress->moveToThread(QCoreApplication::instance()->thread());
    });
    // Driven from the GUI thread, the panel paints its bars itself and lets
    // no event through: its callers hold the interpreter lock.
    QVERIFY(worker || !delivered);
    QCoreApplication::processEvents();
    QCOMPARE(log.join(' '), expected.section(" | ", 0, 0));
    QStringList const bars = expected.section(" | ", 1).split(' ');
    QVERIFY(bars.size() < 2 || (barShows(total, bars[0]) && barShows(item, bars[1])));
    delete progress;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!total.isEnabled() && !item.isEnabled());
    QCOMPARE(total.text(), QString());
}

void TestBasicWidgets::throttleKeepsTheFinalValue()
{
    HProgressBar total, item;
    QStringList log; // declared first: the recorders write to it while the panel lives
    Progress progress(&total, &item);
    record(&progress, &log);
    QElapsedTimer clock;
    clock.start();
    progress.startTotal(QStringLiteral("Reading"), 1000);
    progress.startItem(QStringLiteral("Header"), 1000, 100000);
    for (Steps value = 1; value <= 100000; ++value)
        progress.setItemValue(value);
    QCOMPARE(log.last(), QStringLiteral("1000"));
    // Besides the final value, an update passes at most once per 10 ms.
    QVERIFY2(log.size() - 1 <= clock.elapsed() / 10 + 2, qPrintable(log.join(' ')));
    QCOMPARE(total.text(), QStringLiteral("Reading (100%)"));
    QCOMPARE(item.text(), QStringLiteral("Header (100%)"));
}

void TestBasicWidgets::dialogs_data()
{
    QTest::addColumn<bool>("worker");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("answer"); // a button, "escape" or "close"
    for (bool worker : {false, true}) {
        char const* where = worker ? "worker" : "GUI thread";
        QTest::addRow("confirm OK, %s", where) << worker << "confirm" << 1 << "OK";
        QTest::addRow("confirm Cancel, %s", where) << worker << "confirm" << 0 << "Cancel";
        QTest::addRow("critical, middle button, %s", where) << worker << "critical" << 1 << "Retry";
        QTest::addRow("scrollable, %s", where) << worker << "scrollable" << 0 << "Close";
    }
    QTest::newRow("confirm closed") << true << "confirm" << 0 << "close";
    QTest::newRow("critical, escape button") << true << "critical" << 2 << "escape";
    QTest::newRow("warning without button texts gives OK") << false << "warning" << 0 << "OK";
}

void TestBasicWidgets::dialogs()
{
    QFETCH(bool, worker);
    QFETCH(QString, call);
    QFETCH(int, result);
    QFETCH(QString, answer);
    // Answered from the GUI thread, which must keep handling events meanwhile.
    ModalAnswerer answerer;
    answerer.answer([answer](QWidget* dialog) {
        if (answer == "escape")
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
        else if (answer == "close")
            QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
        else
            QVERIFY(ModalAnswerer::clickButton(dialog, answer));
    });
    // Warnings here have no button texts; the escape button is number 2.
    QStringList const buttons
        = call == "warning" ? QStringList(3) : QStringList {"&Skip", "&Retry", "&Quit"};
    QWidget parent;
    int got = 0, waits = -1, answered = -1;
    runIn(worker, [&] {
        YumIODialogs dialogs(&parent);
        if (!worker) // ends a wait for an answer that came inside the request already
            QTimer::singleShot(20000, &dialogs, [&dialogs] { dialogs.setResult(-99); });
        QString const text = QStringLiteral("Install:<br>alpha");
        auto const box = call == "critical" ? &YumIODialogs::critical : &YumIODialogs::warning;
        if (call == "confirm")
            got = dialogs.confirm(text, text);
        else if (call == "scrollable")
            dialogs.scrollable(text, text);
        else
            got = (dialogs.*box)(text, text, buttons[0], buttons[1], buttons[2], 0, 2);
        waits = dialogs.waitCount(); // a worker waits; the GUI thread is answered inside
        answered = answerer.answered(); // the request returned only once answered
    });
    QCOMPARE(got, result);
    QCOMPARE(answered, 1);
    QCOMPARE(waits, worker ? 1 : 0);
}

QTEST_MAIN(TestBasicWidgets)
#include "TestBasicWidgets.moc"
