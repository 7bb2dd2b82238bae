#include "widgets/PasswdLineEdit.h"
#include "widgets/PasswdTextEdit.h"

#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Group 1 is the password of an address with credentials.
QRegularExpression const larder(QStringLiteral("[a-z]+://[^:/@\\s]+:([^@/\\s]+)@[^\\s]*"));

QChar passwordChar(QWidget const* widget)
{
    return QChar(
        widget->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, widget));
}

// The masked form with '*' standing for the style's password character.
QString expectMasked(QString pattern, QWidget const* widget)
{
    return pattern.replace(QLatin1Char('*'), passwordChar(widget));
}

// Every widget of the application that is shown and holds the unmasked text.
QList<QWidget*> visibleShadows(QString const& secret)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->isVisible())
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && line->text().contains(secret))
            found.append(widget);
        if (auto* text = qobject_cast<QTextEdit*>(widget);
            text && text->toPlainText().contains(secret))
            found.append(widget);
    }
    return found;
}

// Closes any popup a right click opened, so a regression cannot hang the test.
int rightClickOpensMenu(QWidget* target)
{
    int popups = 0;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&popups] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++popups;
            popup->close();
        }
    });
    guard.start(10);
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    QTest::qWait(30);
    return popups + (QApplication::activePopupWidget() ? 1 : 0);
}

} // namespace

class TestPasswdEditors : public QObject
{
    Q_OBJECT

private slots:
    void maskLine_data();
    void maskLine();
    void maskText_data();
    void maskText();
    void lineTyping_data();
    void lineTyping();
    void textTyping();
    void lineClickMovesBothCursors();
    void lineShadowNeverShown();
    void textShadowNeverShown();
    void noMenuNoDrops();
    void tabMovesFocusOnce();
    void textTabFollowsEditor_data();
    void textTabFollowsEditor();
};

void TestPasswdEditors::maskLine_data()
{
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("shown"); // '*' for the password character
    QTest::newRow("password") << "http://joe:secret@host/repo"
                              << "http://joe:******@host/repo";
    QTest::newRow("no credentials") << "http://host/repo"
                                    << "http://host/repo";
    QTest::newRow("must match whole") << " http://joe:pw@host"
                                      << " http://joe:pw@host";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPasswdEditors::maskLine()
{
    QFETCH(QString, real);
    QFETCH(QString, shown);
    PasswdLineEdit edit(larder);
    QSignalSpy spy(&edit, &PasswdLineEdit::realTextChanged);
    edit.setRealText(real);
    QCOMPARE(edit.realText(), real);
    QCOMPARE(edit.text(), expectMasked(shown, &edit));
    QCOMPARE(edit.text().size(), real.size());
    if (!real.isEmpty())
        QCOMPARE(spy.last().at(0).toString(), real);
}

void TestPasswdEditors::maskText_data()
{
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two lines") << "http://a:pw1@h/x\nftp://b:second@h/y"
                               << "http://a:***@h/x\nftp://b:******@h/y";
    QTest::newRow("two on a line") << "http://a:p@h http://b:qq@h"
                                   << "http://a:*@h http://b:**@h";
    QTest::newRow("between plain lines") << "plain\nhttp://a:pw@h\nplain"
                                         << "plain\nhttp://a:**@h\nplain";
    QTest::newRow("none") << "http://h/x"
                          << "http://h/x";
}

void TestPasswdEditors::maskText()
{
    QFETCH(QString, real);
    QFETCH(QString, shown);
    PasswdTextEdit edit(larder, 60, 5);
    QSignalSpy spy(&edit, &PasswdTextEdit::realTextChanged);
    edit.setRealPlainText(real);
    QCOMPARE(edit.realPlainText(), real);
    QCOMPARE(edit.toPlainText(), expectMasked(shown, &edit));
    QVERIFY(spy.count() >= 1);
    // A pattern that could match an empty string must not hang the masking.
    QCOMPARE(PasswdTextEdit::masked(real, QRegularExpression(QStringLiteral("(Q*)")), u'*'), real);
}

void TestPasswdEditors::lineTyping_data()
{
    QTest::addColumn<int>("position"); // cursor position before the edit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<int>("deletes");
    QTest::addColumn<QString>("real");
    QTest::addColumn<int>("cursor");
    // "http://joe:" is 11 characters; the password "secret" follows.
    QTest::newRow("type inside") << 14 << "XY" << 0 << 0 << "http://joe:secXYret@host" << 16;
    QTest::newRow("backspace inside") << 15 << "" << 2 << 0 << "http://joe:seet@host" << 13;
    QTest::newRow("delete inside") << 12 << "" << 0 << 3 << "http://joe:set@host" << 12;
    QTest::newRow("replace all") << 17 << "pw" << 6 << 0 << "http://joe:pw@host" << 13;
    QTest::newRow("break the address") << 10 << "" << 0 << 1 << "http://joesecret@host" << 10;
}

void TestPasswdEditors::lineTyping()
{
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(int, deletes);
    QFETCH(QString, real);
    QFETCH(int, cursor);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new PasswdLineEdit(larder);
    layout->addWidget(edit);
    edit->setRealText(QStringLiteral("http://joe:secret@host"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Home);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(edit->cursorPosition(), position);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    for (int i = 0; i < deletes; ++i)
        QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);

    QCOMPARE(edit->realText(), real);
    QCOMPARE(edit->text(),
        PasswdLineEdit::masked(real,
            QRegularExpression(QRegularExpression::anchoredPattern(larder.pattern())),
            passwordChar(edit)));
    QCOMPARE(edit->cursorPosition(), cursor);
    auto* shadow = edit->findChild<QLineEdit*>();
    QVERIFY(shadow);
    QCOMPARE(shadow->cursorPosition(), cursor);
}

void TestPasswdEditors::textTyping()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new PasswdTextEdit(larder, 40, 4);
    layout->addWidget(edit);
    edit->setRealPlainText(QStringLiteral("http://a:first@h\nhttp://b:second@h"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();

    // Into the second password, after "http://b:se".
    QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Home);
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, QStringLiteral("Z"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("EE"));

    QCOMPARE(edit->realPlainText(), QStringLiteral("http://a:first@h\nhttp://b:sEEcond@h"));
    QCOMPARE(edit->toPlainText(),
        expectMasked(QStringLiteral("http://a:*****@h\nhttp://b:*******@h"), edit));
    int const expected = 17 + 12;
    QCOMPARE(edit->textCursor().position(), expected);
    QTextEdit* shadow = nullptr;
    for (QTextEdit* child : edit->findChildren<QTextEdit*>())
        shadow = child;
    QVERIFY(shadow);
    QCOMPARE(shadow->textCursor().position(), expected);
}

void TestPasswdEditors::lineClickMovesBothCursors()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new PasswdLineEdit(larder);
    layout->addWidget(edit);
    edit->setRealText(QStringLiteral("http://joe:secret@host"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setCursorPosition(0);
    auto* shadow = edit->findChild<QLineEdit*>();
    shadow->setCursorPosition(0);

    // Inside "http://joe:", where shown and real text agree.
    int const x = edit->contentsRect().left() + 2
        + QFontMetrics(edit->font()).horizontalAdvance(QStringLiteral("http:/"));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, edit->height() / 2));
    QVERIFY(edit->cursorPosition() > 0);
    QCOMPARE(shadow->cursorPosition(), edit->cursorPosition());
    int const position = edit->cursorPosition();
    QTest::keyClicks(edit, QStringLiteral("Q"));
    QCOMPARE(edit->realText().indexOf(QLatin1Char('Q')), position);
}

void TestPasswdEditors::lineShadowNeverShown()
{
    QPointer<QLineEdit> shadow;
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new PasswdLineEdit(larder, &window);
        layout->addWidget(edit);
        edit->setRealText(QStringLiteral("http://joe:hush@host"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(visibleShadows(QStringLiteral("hush")).isEmpty());

        shadow = edit->findChild<QLineEdit*>();
        QVERIFY(shadow);
        shadow->show();
        shadow->setVisible(true);
        window.hide();
        window.show();
        QVERIFY(!shadow->isVisible());
        QVERIFY(visibleShadows(QStringLiteral("hush")).isEmpty());
    }
    // Owned by the editor.
    QVERIFY(shadow.isNull());
}

void TestPasswdEditors::textShadowNeverShown()
{
    QPointer<PasswdTextEdit> edit = new PasswdTextEdit(larder);
    edit->setRealPlainText(QStringLiteral("http://joe:hush@host"));
    edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QVERIFY(visibleShadows(QStringLiteral("hush")).isEmpty());
    QList<QPointer<QTextEdit>> children;
    for (QTextEdit* child : edit->findChildren<QTextEdit*>()) {
        child->show();
        children.append(child);
    }
    QCOMPARE(children.size(), 1);
    QVERIFY(visibleShadows(QStringLiteral("hush")).isEmpty());
    delete edit;
    QVERIFY(children.first().isNull());
}

void TestPasswdEditors::noMenuNoDrops()
{
    PasswdLineEdit line(larder);
    PasswdTextEdit text(larder);
    line.show();
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&line));
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    QCOMPARE(rightClickOpensMenu(&line), 0);
    QCOMPARE(rightClickOpensMenu(text.viewport()), 0);
    QVERIFY(!line.acceptDrops());
    QVERIFY(!text.acceptDrops());
    QVERIFY(!text.viewport()->acceptDrops());
}

void TestPasswdEditors::tabMovesFocusOnce()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* edit = new PasswdLineEdit(larder, &window);
    auto* next = new QLineEdit(&window);
    auto* last = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(edit);
    layout->addWidget(next);
    layout->addWidget(last);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    // The shadow gets the Tab as well; it must not move the focus again.
    QTRY_VERIFY(next->hasFocus());
    QVERIFY(!last->hasFocus());
}

void TestPasswdEditors::textTabFollowsEditor_data()
{
    QTest::addColumn<bool>("tabChangesFocus");
    QTest::newRow("tab is text") << false;
    QTest::newRow("tab moves the focus") << true;
}

void TestPasswdEditors::textTabFollowsEditor()
{
    QFETCH(bool, tabChangesFocus);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new PasswdTextEdit(larder, &window);
    auto* next = new QLineEdit(&window);
    auto* last = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    layout->addWidget(last);
    edit->setTabChangesFocus(tabChangesFocus);
    edit->setRealPlainText(QStringLiteral("http://a:pw@h"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Tab);
    if (tabChangesFocus) {
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(edit->realPlainText(), QStringLiteral("http://a:pw@h"));
    } else {
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->realPlainText(), QStringLiteral("http://a:pw@h\t"));
    }
    QVERIFY(!last->hasFocus());
}

QTEST_MAIN(TestPasswdEditors)
#include "TestPasswdEditors.moc"
