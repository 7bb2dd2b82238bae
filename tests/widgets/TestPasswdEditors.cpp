// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/PasswdLineEdit.h"
#include "widgets/PasswdTextEdit.h"

#include <QDrag>
#include <QMimeData>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

namespace {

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

} // namespace

class TestPasswdEditors : public QObject
{
    Q_OBJECT

private slots:
    void editing_data();
    void editing();
    void clickAndTab_data() { editorKinds(); }
    void clickAndTab();
    void nothingRevealed_data() { editorKinds(); }
    void nothingRevealed();
};

void TestPasswdEditors::editing_data()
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
void TestPasswdEditors::editing()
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
void TestPasswdEditors::clickAndTab()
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
void TestPasswdEditors::nothingRevealed()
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

QTEST_MAIN(TestPasswdEditors)
#include "TestPasswdEditors.moc"
