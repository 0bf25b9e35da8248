#include "CloudAccount.h"
#include "TarnErrors.h"

#include <gtest/gtest.h>

// A refused cloud change never reads as the 0 that Tarn_Client_EditDevice
// and Tarn_Client_RemoveDevice give for success.
TEST(CloudRefusal, NoCloudResultBecomesTheSuccessOfAChange)
{
    const struct {
        int cloud;
        int client;
    } cases[] = {
        {-1, TARN_CLIENT_ERROR_PARAM},
        {0, TARN_CLIENT_ERROR_PARAM},
        {-22, TARN_CLIENT_ERROR_PASSWORD},
        {-21, TARN_CLIENT_ERROR_NO_USER},
        {-12, TARN_CLIENT_ERROR_TIMEOUT},
        {-3, TARN_CLIENT_ERROR_NETWORK},
        {-14, TARN_CLIENT_ERROR_PARAM},
        {-31, TARN_CLIENT_ERROR_PARAM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarn::api::cloudChangeRefusal(c.cloud), c.client) << "cloud result " << c.cloud;
}
