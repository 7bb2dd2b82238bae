// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/Credentials.h"

#include <QRegularExpression>
#include <QTest>

// The one rule by which every text the program shows or logs, the companion
// script's log files and the repository editors hide the credentials of URLs.
class TestCredentials : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
};

void TestCredentials::shapes_data()
{
    // What "{" and "}" enclose is a credential.
    QTest::addColumn<QString>("marked");
    auto const row = [](char const* tag, char const* marked) {
        QTest::newRow(tag) << QString::fromUtf8(marked);
    };
    row("user only", "https://{token}@host/repo/");
    row("user and password", "https://{joe:secret}@host/x");
    row("percent-encoded",
        "https://{jo%40e:p%3Aw%2F}@host/ http://h/larder?n={a%26b}&p={p%25w}&path=/r/");
    row("unencoded @ in the password", "ftp://{joe:p@ss}@host/x");
    row("IPv6 host", "http://{joe:pw}@[fe80::1%25eth0]:8080/repo/ http://[::1]:80/");
    row("larder form", "http://[::1]:8080/larder?name={joe}&password={pw}&path=/base/");
    row("larder form, the fetched file before the query",
        "http://h/larder/repodata/repomd.xml?name={joe}&password={pw}&path=/b/");
    row("larder form, empty values and odd paths",
        "http://a/larder?u=&p=&path=\nhttp://b/larder?u={bob}&p={two}&path=$releasever/");
    row("larder step without path=", "http://h/larder?u=a&p=b&x=y");
    row("a value that looks like a URL", "http://h/larder?name={a://b@c}&password={p}&path=/x");
    row("no credentials",
        "see http://host/larderless?to=a@b#c@d, mail root@localhost, ünïcödé 日本");
    row("several URLs in one line",
        "baseurl=https://{a:b}@h1/r/ http://h2/larder?n={x}&p={y}&path=/r/ file:///srv/r/");
    row("a URL in the middle of a log sentence",
        "Curl error (22): error: 403 for http://127.0.0.1:8080/larder/repodata/repomd.xml"
        "?name={tester}&password={wrong}&path=/updates/ [The requested URL returned error]");
    row("mirrorlist= and baseurl= lines",
        "mirrorlist=http://{u:p}@m.example/list?arch=$basearch\n"
        "baseurl=http://a/larder?user={ann}&pass={s3}&path=/x/");
}

void TestCredentials::shapes()
{
    QFETCH(QString, marked);
    QString text = marked;
    text.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QString masked = marked;
    masked.replace(QRegularExpression(QStringLiteral("\\{[^}]*\\}")), Credentials::mask);
    QString hidden = marked;
    QRegularExpression const span(QStringLiteral("\\{([^}]*)\\}"));
    for (auto m = span.match(hidden); m.hasMatch(); m = span.match(hidden))
        hidden.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(1), u'#'));

    QCOMPARE(Credentials::masked(text), masked);
    QCOMPARE(Credentials::masked(masked), masked);
    QCOMPARE(Credentials::hidden(text, u'#'), hidden);
}

QTEST_GUILESS_MAIN(TestCredentials)
#include "TestCredentials.moc"
