// A local backend of the test's own, on a free loopback port, over folders that go when the test ends, and a plain
// HTTP client that talks to it as any peer would.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <httplib.h>

#include "base/Files.h"
#include "base/Json.h"
#include "server/Backend.h"
#include "tests/support/TemporaryFolder.h"

namespace server::testing {

// What came back from one request. The status stays 0 when there was no HTTP response, and json
// stays a default value when the body does not parse, so text is the member to print on a failure.
struct Answer {
    int status = 0;
    std::string text;
    base::Json json;
};

// A user as the backend handed it out; the token goes into the Authorization header of later
// calls.
struct Session {
    std::string uid;
    std::string token;
};

// The constructor creates the content and remote folders before it starts the backend, so a
// derived fixture can already make calls in its own initialisers.
class BackendTest : public ::testing::Test {
protected:
    BackendTest() {
        std::filesystem::create_directories(Content());
        std::filesystem::create_directories(Remote());
        StartBackend();
    }

    std::filesystem::path Data() const { return folder.Path() / "data"; }
    std::filesystem::path Content() const { return folder.Path() / "content"; }
    std::filesystem::path Remote() const { return folder.Path() / "remote"; }
    // Port 0 lets the system pick a free port; the client then takes the real one from Port().
    BackendOptions Options() const { return {Data(), Content(), Remote(), 0}; }

    // Returns nothing because the ASSERT macros need a void function. A failed start leaves client
    // unset.
    void StartBackend() {
        backend = std::make_unique<Backend>(Options());
        std::string error;
        ASSERT_TRUE(backend->Start(error)) << error;
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->Port());
        // Ten seconds without data end a request, so a stuck backend fails the test instead of
        // hanging it.
        client->set_read_timeout(10);
    }

    void Write(const std::filesystem::path& file, std::string_view text) const {
        ASSERT_TRUE(base::WriteFileAtomic(file, text));
    }

    // Sends one request and waits for the answer. A method other than the four named goes out as
    // POST, and the body is dropped for GET and DELETE. An empty token sends no Authorization
    // header at all.
    Answer Call(const std::string& method, const std::string& path, const std::string& body = {},
                const std::string& token = {}) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result result = method == "GET"      ? client->Get(path, headers)
                                 : method == "DELETE" ? client->Delete(path, headers)
                                 : method == "PUT"    ? client->Put(path, headers, body, "application/json")
                                 : method == "PATCH"  ? client->Patch(path, headers, body, "application/json")
                                                      : client->Post(path, headers, body, "application/json");
        Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        answer.text = result->body;
        answer.json = base::Json::TryParse(result->body).value_or(base::Json());
        return answer;
    }

    Session Anonymous() {
        const Answer answer = Call("POST", "/auth/anonymous", "{}");
        // EXPECT and not ASSERT, since the function returns a value.
        EXPECT_EQ(answer.status, 200) << answer.text;
        return {answer.json.GetString("uid"), answer.json.GetString("token")};
    }

    // The simulated social network's access token for the account.
    std::string SocialToken(std::string_view provider, std::string_view account) {
        const Answer answer = Call("POST", "/auth/social/login",
                                   base::Json::Object().Set("provider", provider).Set("account", account).Dump());
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.json.GetString("accessToken");
    }

    // Members are destroyed in reverse order: the client goes first, then the backend, and the
    // folder last, once nothing uses its files.
    base::testing::TemporaryFolder folder;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace server::testing
