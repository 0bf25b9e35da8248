// The zoom split of a multi-lens camera, read from its sensor replies.

#include "connection/SensorSplit.h"
#include "connection/JsonReply.h"

#include <gtest/gtest.h>

namespace tarn::connection {
namespace {

Json::Value reply(const char* text) { return tarn::config::parseJson(text).value_or(Json::Value()); }

TEST(SensorSplitTest, TheZoomLimitComesFromTheFirstSensorOfASuccessfulReply)
{
    struct Case {
        const char* text;
        float max;
    };
    const Case cases[] = {
        {R"({"Name":"OPSensorGet","Ret":100,"OPSensorGet":[{"MaxTimes":12.5},{"MaxTimes":2}]})", 12.5F},
        {R"({"Name":"OPSensorGet","Ret":100,"OPSensorGet":[{"Other":1}]})", 8.0F},
        {R"({"Name":"OPSensorGet","Ret":103,"OPSensorGet":[{"MaxTimes":12}]})", 5.0F},
        {R"({"Name":"OPSensorGet","Ret":100,"OPSensorGet":{"MaxTimes":12}})", 5.0F},
        {R"({"Name":"OPSensorGet","Ret":100,"OPSensorGet":[]})", 5.0F},
        {R"({"Name":7,"Ret":100})", 5.0F},
        {R"([1,2])", 5.0F},
    };
    for (const Case& c : cases) {
        SensorSplit split;
        split.max = 5.0F; // what an unusable reply must leave
        readSensorZoom(reply(c.text), split);
        EXPECT_FLOAT_EQ(split.max, c.max) << c.text;
    }
}

TEST(SensorSplitTest, TheStepIsTheFocalLengthRatioTruncatedToOneDecimal)
{
    struct Case {
        const char* lengths;
        float div;
    };
    const Case cases[] = {
        {"[4,10]", 2.5F}, {"[3,10]", 3.3F}, {"[0,7]", 3.0F}, {"[4]", 3.0F}, {"[4,\"10\"]", 3.0F},
        {"[4,10.5]", 3.0F}, {"[1,2147483647]", 2147483647.0F}, // ten times the length still fits
    };
    for (const Case& c : cases) {
        const std::string text
            = std::string(R"({"Name":"OPSensorFLGet","Ret":100,"OPSensorFLGet":[{"SensorFL":)") + c.lengths
            + "}]}";
        SensorSplit split;
        readSensorFocalLengths(reply(text.c_str()), split);
        EXPECT_FLOAT_EQ(split.div, c.div) << c.lengths;
        EXPECT_FLOAT_EQ(split.min, 1.0F);
        EXPECT_FLOAT_EQ(split.max, 8.0F);
    }
}

} // namespace
} // namespace tarn::connection
