#pragma once

namespace tarn::api {

// The cloud login of Tarn_Client_UserLogin (TarnUsers.h): its result.
int loginCloudUser(const char* name, const char* password, const char* server);

} // namespace tarn::api
