#include "connection/ErrorParser.h"
#include "Global/Log.h"
#include "api/TarnErrors.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

namespace {

QStringList g_deviceLines;

void collectDeviceLines(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (QLatin1String(context.category) == QLatin1String("tarn.device"))
        g_deviceLines << text;
}

} // namespace

TEST(ErrorParser, TranslatesResultsOfTheServedVendors)
{
    struct Case {
        std::int64_t sdk;
        std::int64_t client;
    };
    const Case cases[] = {
        {0, TARN_CLIENT_OK},
        {5, TARN_CLIENT_OK},
        {-11301, TARN_CLIENT_ERROR_PASSWORD},
        {-11302, TARN_CLIENT_ERROR_NO_USER},
        {-10007, TARN_CLIENT_ERROR_DEVICE_NOTEXIST},
        {-11401, TARN_CLIENT_ERROR_DEVICE_FULL},
        {-12001, TARN_CLIENT_ERROR_TIMEOUT},
        {-128, TARN_CLIENT_ERROR_SDK_128},
        {-124, TARN_CLIENT_ERROR_PASSWORD},
    };
    for (int vendor : {0, 8, 9}) {
        for (const Case& c : cases)
            EXPECT_EQ(CErrorParser::ParseError(c.sdk, vendor), c.client)
                << "vendor " << vendor << " sdk " << c.sdk;
    }
}

TEST(ErrorParser, OtherVendorsAreNotTranslated)
{
    for (int vendor : {7, 10, 1}) {
        for (std::int64_t sdk : {std::int64_t(0), std::int64_t(5), std::int64_t(-11301)})
            EXPECT_EQ(CErrorParser::ParseError(sdk, vendor), TARN_CLIENT_NOT_TRANSLATED)
                << "vendor " << vendor;
    }
}

TEST(ErrorParser, AFailureNeverReadsAsSuccess)
{
    EXPECT_EQ(CErrorParser::ParseFailure(0), TARN_CLIENT_ERROR_PARAM);
    EXPECT_EQ(CErrorParser::ParseFailure(3), TARN_CLIENT_ERROR_PARAM);
    EXPECT_EQ(CErrorParser::ParseFailure(-11301), TARN_CLIENT_ERROR_PASSWORD);
    EXPECT_EQ(CErrorParser::ParseFailure(-10000), TARN_CLIENT_ERROR_NOT_SUPPORT);
}

TEST(ErrorParser, UnknownFailuresPassThroughAndAreNoted)
{
    QLoggingCategory::setFilterRules(QStringLiteral("tarn.device.debug=true"));
    g_deviceLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDeviceLines);
    const std::int64_t result = CErrorParser::ParseError(-99999, 0);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_EQ(result, -99999);
    EXPECT_EQ(g_deviceLines, QStringList{QStringLiteral("sdk untreased error = -99999")});
}
