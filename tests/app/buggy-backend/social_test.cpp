// The social stand-in's routes, as the game's social client and the accounts service use them.
#include <stb_image.h>

#include "tests/app/buggy-backend/service_flows.h"

namespace backendtest {
namespace {

// Googletest builds a new fixture object for each test, so each one talks to its own Backend.
// backend_ must stay above social_, because members are initialised in this order and social_ is
// made from backend_.
class SocialTest : public ::testing::Test {
protected:
    Backend backend_{"sqlite"};
    Caller social_ = backend_.social();

    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // has a result. A failed login is therefore reported here, and the caller goes on with an
    // empty token when the reply carries none.
    std::string Token(const std::string& user, const json& permissions) {
        Answer a = social_.Post("/login", {{"user_id", user}, {"permissions", permissions}});
        EXPECT_EQ(a.status, 200) << a.text;
        return a.body.value("access_token", "");
    }
    httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
};

TEST_F(SocialTest, TheFixtureListsUsersWithNamesAndColours) {
    Answer users = social_.Get("/users");
    ASSERT_EQ(users.status, 200);
    ASSERT_EQ(users.body["data"].size(), 5u);
    // The expected object stands in extra parentheses because the preprocessor would otherwise
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(users.body["data"][0], (json{{"id", "10001"}, {"name", "Alice Dune"}, {"picture_colour", "#E05A2A"}}));
}

TEST_F(SocialTest, ALoginGrantsOnlyKnownPermissionsAndTheGraphAnswersWithThem) {
    Answer login = social_.Post("/login", {{"user_id", "10001"}, {"permissions", {"public_profile", "launch_rockets"}}});
    ASSERT_EQ(login.status, 200);
    // A permission the service does not know does not fail the login: the status is 200 and the
    // reply lists just what was granted.
    EXPECT_EQ(login.body["permissions"], json({"public_profile"}));
    const std::string token = login.body["access_token"];
    EXPECT_EQ(social_.Get("/me?fields=id,name", Bearer(token)).body, (json{{"id", "10001"}, {"name", "Alice Dune"}}));
    EXPECT_EQ(social_.Get("/me/friends", Bearer(token)).body["error"], "PermissionDenied");
    // The token may travel as a query parameter instead of a header, and it reads another user's
    // name as well as that of its own user.
    EXPECT_EQ(social_.Get("/10003?fields=name&access_token=" + token).body, (json{{"id", "10003"}, {"name", "Chloe Ridge"}}));

    const std::string friendly = Token("10001", {"public_profile", "user_friends"});
    EXPECT_EQ(social_.Get("/me/friends", Bearer(friendly)).body,
              (json{{"data", {{{"id", "10002"}, {"name", "Bruno Sand"}}, {{"id", "10003"}, {"name", "Chloe Ridge"}}}}}));
    EXPECT_EQ(social_.Post("/login", {{"user_id", "99999"}}).status, 404);
    EXPECT_EQ(social_.Get("/me", Bearer("0123")).body["error"], "InvalidToken");
    EXPECT_EQ(social_.Get("/me").status, 401);
}

TEST_F(SocialTest, PicturesArePngsOfTheAskedSizeInTheUserColour) {
    const std::string token = Token("10002", {"public_profile"});
    httplib::Client client("127.0.0.1", backend_.service->social_port());
    // Height comes first and differs from width, so a service that swapped the two or took them by
    // position would answer with 40 by 64.
    auto res = client.Get("/10002/picture?type=square&height=40&width=64", Bearer(token));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, so the first three bytes
    // are red, green and blue of the top left pixel. n receives the file's own channel count and
    // is not checked.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(res->body.data()),
                                                  static_cast<int>(res->body.size()), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 40);
    // A corner is the user's colour #2A7AE0.
    EXPECT_EQ(pixels[0], 0x2A);
    EXPECT_EQ(pixels[1], 0x7A);
    EXPECT_EQ(pixels[2], 0xE0);
    stbi_image_free(pixels);
    EXPECT_EQ(social_.Get("/me/picture?width=0", Bearer(token)).status, 400);
    EXPECT_EQ(social_.Get("/me/picture?width=100000", Bearer(token)).status, 400);
}

TEST_F(SocialTest, AppRequestsShareLinksAndTheAppLinkQueue) {
    const std::string token = Token("10001", {"public_profile"});
    httplib::Headers auth = Bearer(token);
    httplib::Client client("127.0.0.1", backend_.service->social_port());
    auto created = client.Post("/apprequests", auth, json{{"message", "Race me"}, {"title", "Invite"}, {"data", "Alice;200;room7;1"}}.dump(),
                               "application/json");
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 200);
    const std::string id = json::parse(created->body)["request"];
    // The posted body names no sender, so the user in "from" has to come from the token. The id in
    // the reply is itself the path of the request.
    Answer request = social_.Get("/" + id, auth);
    EXPECT_EQ(request.body["from"], (json{{"id", "10001"}, {"name", "Alice Dune"}}));
    EXPECT_EQ(request.body["data"], "Alice;200;room7;1");
    EXPECT_EQ(request.body["message"], "Race me");

    auto shared = client.Post("/share", auth, json{{"link", "https://store.example/buggy"}, {"title", "t"}, {"description", "d"}}.dump(),
                              "application/json");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->status, 200);
    EXPECT_EQ(social_.Get("/test/shares").body["data"][0]["link"], "https://store.example/buggy");

    EXPECT_EQ(social_.Get("/app-link").body["url"], "");
    ASSERT_EQ(social_.Post("/test/app-link", {{"url", "buggy://open?request_ids=111%2C222&x=1"}}).status, 200);
    // The escaped %2C must come back just as it was queued; decoding it to a comma on the way
    // would change the link.
    EXPECT_EQ(social_.Get("/app-link").body["url"], "buggy://open?request_ids=111%2C222&x=1");
    EXPECT_EQ(social_.Get("/app-link").body["url"], "") << "a queued link is taken once";
}

TEST_F(SocialTest, ServerRoutesNeedTheAppSecret) {
    const std::string token = Token("10003", {"public_profile"});
    // A valid user token in the body does not replace the app secret, which neither of these two
    // requests sends.
    EXPECT_EQ(social_.Post("/server/introspect", {{"token", token}}).body["error"], "InvalidAppSecret");
    EXPECT_EQ(social_.Get("/server/friends?user_id=10001").status, 401);
}

}  // namespace
}  // namespace backendtest

namespace backendtest {
namespace {

TEST(EmbeddedService, OneCallStartsBothServicesWithTheStoreInTheDataFolder) {
    StoragePlace place("sqlite");
    std::string error;
    auto service = backend::Service::StartEmbedded(place.dir().string(), &error);
    ASSERT_TRUE(service) << error;
    EXPECT_EQ(Caller(service->port()).Get("/health").status, 200);
    EXPECT_EQ(Caller(service->social_port()).Get("/health").status, 200);
    EXPECT_TRUE(std::filesystem::exists(place.dir() / "backend.sqlite"));
    EXPECT_EQ(Caller(service->port()).Get("/admin/outbox").status, 404);
    service.reset();
    // /proc takes no new folders, so the store cannot be created there. The failure comes back as
    // a null result with a text in error, not as an exception.
    EXPECT_FALSE(backend::Service::StartEmbedded("/proc/no/such/folder", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace backendtest
