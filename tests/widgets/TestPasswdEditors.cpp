#include "widgets/PasswdLineEdit.h"
#include "widgets/PasswdTextEdit.h"

#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Group 1 is the password of an address with credentials.
QRegularExpression const larder(QStringLiteral("[a-z]+://[^:/@\\s]+:([^@/\\s]+)@[^\\s]*"));

QChar mask(QWidget const* widget)
{
    return QChar(
        widget->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, widget));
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
// fields "next" and "last".
QWidget* editorIn(QWidget& window, bool multiline, QString const& real)
{
    auto* text = multiline ? new PasswdTextEdit(larder, 40, 4) : nullptr;
    auto* line = multiline ? nullptr : new PasswdLineEdit(larder);
    if (text)
        text->setRealPlainText(real);
    else
        line->setRealText(real);
    QWidget* editor = text ? static_cast<QWidget*>(text) : line;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(editor);
    for (char const* name : {"next", "last"}) {
        layout->addWidget(new QLineEdit);
        layout->itemAt(layout->count() - 1)->widget()->setObjectName(QLatin1String(name));
    }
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
    void masked_data();
    void masked();
    void typing_data();
    void typing();
    void clickMovesBothCursors_data() { editorKinds(); }
    void clickMovesBothCursors();
    void nothingRevealed_data() { editorKinds(); }
    void nothingRevealed();
    void dragCarriesNoSecret();
    void tabActsOnce_data();
    void tabActsOnce();
};

void TestPasswdEditors::masked_data()
{
    QTest::addColumn<QString>("real");
    QTest::addColumn<bool>("multiline");
    QTest::addColumn<QString>("shown"); // '*' for the password character
    QTest::newRow("line") << "http://joe:secret@h/r" << false << "http://joe:******@h/r";
    QTest::newRow("line without credentials") << "http://h/r" << false << "http://h/r";
    QTest::newRow("line must match whole") << " http://j:pw@h" << false << " http://j:pw@h";
    QTest::newRow("text, two lines")
        << "http://a:pw1@h\nftp://b:second@h" << true << "http://a:***@h\nftp://b:******@h";
    QTest::newRow("text, two on a line")
        << "http://a:p@h http://b:qq@h" << true << "http://a:*@h http://b:**@h";
}

void TestPasswdEditors::masked()
{
    QFETCH(QString, real);
    QFETCH(bool, multiline);
    QFETCH(QString, shown);
    QWidget window;
    State const s = state(editorIn(window, multiline, real));
    QCOMPARE(s.real, real);
    QCOMPARE(s.shown, shown.replace(QLatin1Char('*'), mask(&window)));
    // A pattern that can match an empty string must not hang the masking.
    QCOMPARE(PasswdTextEdit::masked(real, QRegularExpression(QStringLiteral("(Q*)")), u'*'), real);
}

void TestPasswdEditors::typing_data()
{
    QTest::addColumn<bool>("multiline");
    QTest::addColumn<int>("position"); // of the cursor before the keys
    QTest::addColumn<QString>("keys"); // '<' Backspace, '>' Delete
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("real");
    // Line: "http://joe:secret@host", the password starts at 11.
    QTest::newRow("line, type inside") << false << 14 << "XY" << 16 << "http://joe:secXYret@host";
    QTest::newRow("line, backspace inside") << false << 15 << "<<" << 13 << "http://joe:seet@host";
    QTest::newRow("line, delete inside") << false << 12 << ">>>" << 12 << "http://joe:set@host";
    QTest::newRow("line, break the address") << false << 10 << ">" << 10 << "http://joesecret@host";
    // Text: "http://a:first@h\nhttp://b:second@h", the second line starts at 17.
    QTest::newRow("text, second line")
        << true << 28 << "<EE" << 29 << "http://a:first@h\nhttp://b:sEEcond@h";
    QTest::newRow("text, replace the first")
        << true << 14 << "<<<<<pw" << 11 << "http://a:pw@h\nhttp://b:second@h";
}

void TestPasswdEditors::typing()
{
    QFETCH(bool, multiline);
    QFETCH(int, position);
    QFETCH(QString, keys);
    QFETCH(int, cursor);
    QFETCH(QString, real);
    QWidget window;
    QWidget* edit = editorIn(window, multiline,
        multiline ? QStringLiteral("http://a:first@h\nhttp://b:second@h")
                  : QStringLiteral("http://joe:secret@host"));
    QTest::keyClick(edit, Qt::Key_Home, multiline ? Qt::ControlModifier : Qt::NoModifier);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
    for (QChar key : keys) {
        if (key == u'<' || key == u'>')
            QTest::keyClick(edit, key == u'<' ? Qt::Key_Backspace : Qt::Key_Delete);
        else
            QTest::keyClicks(edit, key);
    }
    State const s = state(edit);
    QCOMPARE(s.real, real);
    QCOMPARE(s.shown, PasswdTextEdit::masked(real, larder, mask(edit)));
    QCOMPARE(s.cursor, cursor);
    QCOMPARE(s.shadowCursor, cursor);
}

void TestPasswdEditors::clickMovesBothCursors()
{
    QFETCH(bool, multiline);
    QWidget window;
    QWidget* edit = editorIn(window, multiline,
        multiline ? QStringLiteral("http://a:pw@h\nhttp://b:pw@h")
                  : QStringLiteral("http://a:pw@h"));
    // Where shown and real text agree: on the second line, or inside "http://".
    if (auto* text = qobject_cast<PasswdTextEdit*>(edit)) {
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
}

void TestPasswdEditors::nothingRevealed()
{
    QFETCH(bool, multiline);
    QPointer<QWidget> shadow;
    {
        QWidget window;
        QWidget* edit = editorIn(window, multiline, QStringLiteral("http://joe:hush@host"));
        shadow = state(edit).shadow;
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
    }
    QVERIFY(shadow.isNull()); // owned by the editor
}

void TestPasswdEditors::dragCarriesNoSecret()
{
    QWidget window;
    auto* edit = static_cast<PasswdTextEdit*>(
        editorIn(window, true, QStringLiteral("http://joe:hush@host")));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Press on the selection and move far enough to start a drag; the
    // offscreen drag returns at once and the drag objects outlive it.
    QWidget* viewport = edit->viewport();
    QPoint const from(viewport->fontMetrics().horizontalAdvance(QLatin1Char('h')), 5);
    QPoint const to = from + QPoint(0, 3 * QApplication::startDragDistance() + 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QStringList carried;
    for (QDrag* drag : edit->findChildren<QDrag*>())
        carried.append(drag->mimeData() ? drag->mimeData()->text() : QStringLiteral("(none)"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QVERIFY(!carried.isEmpty());
    QVERIFY2(!carried.join(u' ').contains(QStringLiteral("hush")), qPrintable(carried.join(u' ')));
}

void TestPasswdEditors::tabActsOnce_data()
{
    QTest::addColumn<bool>("multiline");
    QTest::addColumn<bool>("tabChangesFocus");
    QTest::newRow("line") << false << true;
    QTest::newRow("text, tab is text") << true << false;
    QTest::newRow("text, tab moves the focus") << true << true;
}

void TestPasswdEditors::tabActsOnce()
{
    QFETCH(bool, multiline);
    QFETCH(bool, tabChangesFocus);
    QWidget window;
    QWidget* edit = editorIn(window, multiline, QStringLiteral("http://a:pw@h"));
    if (auto* text = qobject_cast<PasswdTextEdit*>(edit))
        text->setTabChangesFocus(tabChangesFocus);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    // The shadow gets the Tab as well; it must not act on it a second time.
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("next"))->hasFocus() == tabChangesFocus);
    QVERIFY(edit->hasFocus() != tabChangesFocus);
    QCOMPARE(state(edit).real, QStringLiteral("http://a:pw@h") + (tabChangesFocus ? "" : "\t"));
}

QTEST_MAIN(TestPasswdEditors)
#include "TestPasswdEditors.moc"
