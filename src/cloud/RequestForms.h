#pragma once

#include "cloud/ReplyText.h"

// The blocking request forms of the cloud client, one row each.
enum class RequestForm {
    GetByHttp,
    GetByHttpV2,
    PostByHttp,
    PostByHttpV2,
    PostByHttpV3,
    PostByHttpV4,
    PostByHttpCaps,
    TokenByPost,
    TokenByUserInfo,
};

enum class UrlForm {
    Signed,      // https://<host>/<time>/<signature>.rs
    SignedCaps,  // https://<host>/<time>/<signature>.caps
    AsGiven,     // the caller's URL unchanged
    SchemeAdded, // https://<host and path>
    LoginServer, // https://<login server>/login/va1/<time>/<signature>.rs
};

enum class HttpMethod { Get, Post };

enum class BodySource {
    None,        // GET
    Caller,      // the caller's body text
    Credentials, // "account=<hex>&pass=<hex>", encrypted under the request key
};

struct RequestFormRow {
    RequestForm form;
    const char* name; // of the debug lines
    UrlForm url;
    HttpMethod method;
    const char* contentType;
    bool identityHeaders;     // "uuid" and "appKey"
    const char* callerHeader; // sent with the caller's text when it is not empty; null for none
    BodySource body;
    ReplyDecoding decoding;
};

const RequestFormRow& requestFormRow(RequestForm form);
