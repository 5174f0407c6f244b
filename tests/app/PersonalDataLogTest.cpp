#include "MessageCatcher.h"
#include "RootFixture.h"
#include "TestRegistry.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString signInPath = QStringLiteral("/api/v1/auth/sign_in");
const QString profilePath = QStringLiteral("/api/v1/actor/profile");
const QString findPath = QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes");
const QString envelopePath = QStringLiteral("/api/v1/actor/smev_converts/envelopes/21");

// The user's profile: who they are, how to reach them, where they live and work.
const QByteArray profile = R"({"id":7,"email":"ivan.petrov@example.org","first_name":"Иннокентий",
  "last_name":"Петровский","middle_name":"Всеволодович","full_name":"Петровский Иннокентий Всеволодович",
  "search_name":"петровский иннокентий","phone_number":"+79161234567","snils":"112-233-445 95",
  "inn":"502912345678","account_type":"inspector",
  "home_address":"Тверская улица, 7","work_address":"Невский проспект, 28",
  "home_geo":{"type":"Point","coordinates":[37.6173289,55.7558261]},
  "work_geo":{"type":"Point","coordinates":[30.3158799,59.9390812]},
  "organization":{"id":9,"name":"Инспекция","ogrn":"1027700132195"}})";

}

// A person's data goes to the server, never to the log, which is uploaded to a log server of its own.
class PersonalDataLogTest : public QObject
{
    Q_OBJECT

private slots:
    void theRoadsThatCarryAPersonLogNoneOfItsValues()
    {
        RootFixture fixture;
        Models *models = fixture.root->models();
        fixture.server.setReply(QStringLiteral("POST"), signInPath, 200,
                                R"({"id":7,"email":"ivan.petrov@example.org","first_name":"Иннокентий",)"
                                R"("last_name":"Петровский","account_type":"inspector","screens":[]})",
                                {{"access-token", "T7"}, {"client", "C7"}, {"uid", "u7"}});
        fixture.server.setReply(QStringLiteral("GET"), profilePath, 200, profile);
        fixture.server.setReply(QStringLiteral("PUT"), profilePath, 200, profile);
        fixture.server.setReply(QStringLiteral("GET"), profilePath + QStringLiteral("/schema"), 200,
                                R"({"fields":[]})");
        fixture.server.setReply(QStringLiteral("POST"), findPath, 200, R"({"id":21})");
        fixture.server.setReply(QStringLiteral("GET"), envelopePath, 200, R"({"result":{"oid":"1000777123"}})");
        MessageCatcher catcher;

        // Sign-in and the profile it loads; the profile page's save sends it back.
        LoginViewModel *login = models->loginViewModel();
        QSignalSpy signedIn(login, &LoginViewModel::loggedInSuccessful);
        login->loginUser(QStringLiteral("ivan.petrov@example.org"), QStringLiteral("Pa55-word!"));
        QTRY_COMPARE_WITH_TIMEOUT(signedIn.count(), 1, 20000);
        models->currentUserModel()->userProfileFromServer();
        QTRY_COMPARE_WITH_TIMEOUT(models->currentUserModel()->phoneNumber(), QStringLiteral("+79161234567"), 20000);
        models->currentUserModel()->updateProfile();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.requestCount(QStringLiteral("PUT"), profilePath), 1, 20000);

        // A signer entered by hand, whose identity the server looks up by name and identity document.
        EDSViewModel *eds = models->edsViewModel();
        eds->setForComponent(5, QString(), {});
        QSignalSpy signers(eds, &EDSViewModel::signSignersElementsChanged);
        eds->addSigner(QStringLiteral("Ферапонтов"), QStringLiteral("Мстислав"), QStringLiteral("Ипатьевич"),
                       QStringLiteral("4519"), QStringLiteral("731864"), QStringLiteral("17.03.2011"),
                       QStringLiteral("123-456-789 01"), QStringLiteral("770012345678"),
                       QStringLiteral("+79007654321"), QStringLiteral("m.ferapontov@example.org"));
        QTRY_VERIFY_WITH_TIMEOUT(signers.count() >= 1, 20000);
        const QByteArray lookUp = fixture.server.requests(QStringLiteral("POST"), findPath).value(0).body;
        QVERIFY2(lookUp.contains("731864"), lookUp.constData());
        eds->updateSignersFindStatuses();
        QTRY_VERIFY_WITH_TIMEOUT(catcher.contains(QStringLiteral("Получен ESIA oid")), 20000);

        const QStringList values = {
            // The user.
            QStringLiteral("ivan.petrov@example.org"), QStringLiteral("Pa55-word!"), QStringLiteral("Иннокентий"),
            QStringLiteral("Петровский"), QStringLiteral("Всеволодович"), QStringLiteral("петровский"),
            QStringLiteral("+79161234567"), QStringLiteral("79161234567"), QStringLiteral("112-233-445 95"),
            QStringLiteral("502912345678"), QStringLiteral("Тверская"), QStringLiteral("Невский"),
            QStringLiteral("1027700132195"),
            // The signer.
            QStringLiteral("Ферапонтов"), QStringLiteral("Мстислав"), QStringLiteral("Ипатьевич"),
            QStringLiteral("4519"), QStringLiteral("731864"), QStringLiteral("17.03.2011"),
            QStringLiteral("123-456-789 01"), QStringLiteral("770012345678"), QStringLiteral("79007654321"),
            QStringLiteral("m.ferapontov@example.org"), QStringLiteral("1000777123")};
        // Coordinates in any precision: their first digits are enough to place a home.
        const QStringList coordinates = {QStringLiteral("37.617"), QStringLiteral("55.755"),
                                         QStringLiteral("30.315"), QStringLiteral("59.939")};
        QList<QRegularExpression> patterns;
        // Whole values only: a port or a time may hold the same digits inside a longer number.
        for (const QString &value : values)
            patterns << QRegularExpression(QStringLiteral("(?<![\\w.])%1(?!\\w)").arg(QRegularExpression::escape(value)));
        for (const QString &value : coordinates)
            patterns << QRegularExpression(QStringLiteral("(?<![\\w.])%1").arg(QRegularExpression::escape(value)));
        const QList<MessageCatcher::Message> messages = catcher.messages();
        QVERIFY(messages.size() > 20);
        for (const QRegularExpression &pattern : patterns) {
            for (const MessageCatcher::Message &message : messages)
                QVERIFY2(!pattern.match(message.text).hasMatch(),
                         qPrintable(pattern.pattern() + QStringLiteral(" in: ") + message.text.left(400)));
        }
    }
};

TELVARION_TEST(PersonalDataLogTest)

#include "PersonalDataLogTest.moc"
