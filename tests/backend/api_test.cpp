// The back-end's calls as the server answers them, without the network: every endpoint,
// the session checks, and what a malformed or hostile request gets back.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_wire.h"
#include "services/backend/sqlite_store.h"

namespace wire = services::backend::wire;
using engine::Value;

namespace {

// Keeps the reply both parsed and raw: tests read single fields from `body`, and compare whole
// replies or print them from `text`.
struct Answer {
    int status;
    Value body;
    std::string text;
    // Gives an empty string when there is no error, so comparing it with an expected code also
    // fails on a call that succeeded by mistake.
    std::string code() const {
        const Value* e = body.find("error");
        return e ? e->getString("code") : std::string();
    }
};

// Each test gets its own in-memory database, an API over it and a clock that moves only when the
// test moves it, so expiry is tested without waiting. Requests go straight into handle().
// makeApi() can be called again to replace the API while the store keeps its accounts and
// sessions, which is how a test plays a server restart.
class Api : public ::testing::Test {
  protected:
    // The body runs after the members are initialised, so `clock` already has its start value when
    // the API is built.
    Api() : store(":memory:") { makeApi(); }

    void makeApi() {
        services::backend::ApiSettings s;
        s.titleId = "TITLE";
        s.sessionLifetimeSeconds = 3600;  // and the access tokens' 15 minutes
        // Small on purpose: the malformed-request test goes just past them, with four keys against
        // three and 101 characters against 100 bytes.
        s.maxUserDataKeys = 3;
        s.maxUserDataValueBytes = 100;
        // Reads the member at each call, so `clock += n` in a test is seen at once by an API built
        // earlier.
        s.now = [this] { return clock; };
        // Nearly every call comes from the one default address, so a low limit would stop tests
        // that log in many times, such as the paging test with its 25 players.
        s.loginsPerAddress = s.accountsPerAddress = {1000, 1000};  // tested on their own
        api = std::make_unique<services::backend::BackendApi>(store, s);
    }

    // Sends one request, a POST from a fixed address unless told otherwise. A reply that is not
    // JSON gives a default Value in `body`, with its text still there to print. The headers go to
    // `lastHeaders`, which each call overwrites, so a test must look at them before calling again.
    Answer call(const std::string& path, const std::string& body, const std::string& token = {},
                const std::string& method = "POST", const std::string& address = "10.0.0.1") {
        services::backend::ApiResponse r = api->handle({method, path, token, body, address});
        engine::JsonResult parsed = engine::parseJson(r.body);
        lastHeaders = r.headers;
        return {r.status, parsed.ok() ? parsed.value : Value(), r.body};
    }
    std::vector<std::pair<std::string, std::string>> lastHeaders;

    // Logs in with a custom id; the session token.
    std::string login(const std::string& id, std::string* player = nullptr) {
        // The id is pasted into the JSON unescaped, so it must hold no quote or backslash. As
        // createAccount is set, the first use of an id makes the account and later ones log in to
        // it again.
        Answer a = call(wire::kLoginCustomId,
                        R"({"titleId":"TITLE","customId":")" + id + R"(","createAccount":true})");
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a string. A failed login is reported and the test goes on with whatever token
        // came back.
        EXPECT_EQ(a.status, 200) << a.text;
        if (player) *player = a.body.getString("playerId");
        return a.body.getString("sessionToken");
    }
    // Goes through the JSON writer rather than pasting text, so a malformed token is still sent
    // inside a well-formed body.
    static std::string refreshBody(const std::string& token) {
        Value body = Value::object();
        body.set("refreshToken", token);
        return engine::toJson(body);
    }
    Answer refresh(const std::string& token) {
        return call(wire::kRefreshSession, refreshBody(token));
    }

    // Declared before `api`, so it is built first and destroyed last; the API works on this store
    // as long as it exists.
    services::backend::SqliteStore store;
    std::unique_ptr<services::backend::BackendApi> api;
    // This is 2023-11-14 22:13:20 UTC. The time endpoint's test compares with that very text, so
    // the two must change together.
    int64_t clock = 1'700'000'000;
};

}  // namespace

// Runs the same body twice for each kind of login: the first call must create the account, the
// second must find it and open a session of its own.
TEST_F(Api, EachLoginKindCreatesThenFindsItsAccount) {
    struct Case {
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"pc","createAccount":true})"},
        {wire::kLoginAndroidDevice,
         R"({"titleId":"TITLE","deviceId":"d1","deviceModel":"Pixel","os":"Android 14","createAccount":true})"},
        {wire::kLoginGameCenter, R"({"titleId":"TITLE","playerId":"G:1","createAccount":true})"},
    };
    for (const Case& c : cases) {
        Answer first = call(c.path, c.body);
        ASSERT_EQ(first.status, 200) << first.text;
        EXPECT_TRUE(first.body.getBool("newlyCreated"));
        EXPECT_FALSE(first.body.getString("sessionToken").empty());
        EXPECT_EQ(first.body.getInt("sessionExpiresIn"), 15 * 60);  // the access token's life
        EXPECT_FALSE(first.body.getString("refreshToken").empty());
        EXPECT_EQ(first.body.getInt("refreshExpiresIn"), 3600);  // the session's
        Answer second = call(c.path, c.body);
        EXPECT_FALSE(second.body.getBool("newlyCreated"));
        EXPECT_EQ(second.body.getString("playerId"), first.body.getString("playerId"));
        // The clock has not moved and the player is the same, so it is the session id in the
        // signed payload that makes the two tokens differ.
        EXPECT_NE(second.body.getString("sessionToken"), first.body.getString("sessionToken"));
    }
    // Without createAccount an unknown id is an error, not a new account.
    Answer missing = call(wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"nobody"})");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.code(), wire::kAccountNotFound);
    // The id exists and createAccount is set, so the title alone is what gets this refused.
    Answer otherTitle =
        call(wire::kLoginCustomId, R"({"titleId":"OTHER","customId":"pc","createAccount":true})");
    EXPECT_EQ(otherTitle.status, 400);
    EXPECT_EQ(otherTitle.code(), wire::kInvalidTitleId);
}

TEST_F(Api, EveryCallAfterLoginChecksItsSessionToken) {
    std::string token = login("pc");
    const char* calls[] = {wire::kDisplayName, wire::kGetUserData, wire::kUpdateUserData,
                           wire::kUpdateStatistics, wire::kGetLeaderboard};
    std::string otherSignature =
        token.substr(0, token.size() - 2) + (token.back() == 'A' ? "BA" : "AA");
    // Sending no token and sending a bad one have different codes. The same "{}" goes to each
    // endpoint, so within the loop only the token decides between a 401 and another answer.
    for (const char* path : calls) {
        EXPECT_EQ(call(path, "{}").code(), wire::kNotAuthenticated) << path;
        EXPECT_EQ(call(path, "{}", "not-a-token").code(), wire::kInvalidSessionToken) << path;
        EXPECT_EQ(call(path, "{}", otherSignature).code(), wire::kInvalidSessionToken) << path;
        EXPECT_EQ(call(path, "{}", token + "0").status, 401) << path;
        EXPECT_NE(call(path, "{}", token).status, 401) << path;  // the body is wrong, not us
    }
    // An access token ends with its own short lifetime...
    clock += 15 * 60;
    // Exactly 15 minutes after the login the time equals the token's expiry, and a token is good
    // only before it. This is the first second at which it is refused, while the session itself
    // has 45 minutes left.
    Answer late = call(wire::kGetUserData, "{}", token);
    EXPECT_EQ(late.status, 401);
    EXPECT_EQ(late.code(), wire::kSessionExpired);
    // ...and with the server's key: one restarted without a key file makes a new one.
    std::string fresh = login("pc");
    // Only the API is replaced; the session is still in the store. The token's time is not up
    // either, so the answer is that it is invalid and not that it has expired.
    makeApi();
    EXPECT_EQ(call(wire::kGetUserData, "{}", fresh).code(), wire::kInvalidSessionToken);
}

TEST_F(Api, InstancesSharingTheKeysAcceptEachOthersTokens) {
    // The two instances share the store, the clock and the key ring. The fixture's own API shares
    // the first two but not the ring, which makes it the counterexample at the end.
    services::backend::ApiSettings s;
    s.titleId = "TITLE";
    s.now = [this] { return clock; };
    s.tokenKeys = services::backend::TokenKeyRing(
        {{"k1", std::string(32, 'k'), services::backend::KeyState::Current}});
    services::backend::BackendApi first(store, s), second(store, s);
    // call() speaks only to the fixture's API, so this sends to whichever instance it is given. It
    // returns the status with the parsed body.
    auto on = [](services::backend::BackendApi& api, const std::string& path,
                 const std::string& body, const std::string& token = {}) {
        services::backend::ApiResponse r = api.handle({"POST", path, token, body, "10.0.0.1"});
        return std::pair{r.status, engine::parseJson(r.body).value};
    };
    auto [status, logged] = on(first, wire::kLoginCustomId,
                               R"({"titleId":"TITLE","customId":"pc","createAccount":true})");
    ASSERT_EQ(status, 200);
    std::string token = logged.getString("sessionToken");
    // The second instance had no part in the login: it accepts the token by the shared key and
    // writes the data for the player named in it.
    EXPECT_EQ(on(second, wire::kUpdateUserData, R"({"data":{"GameData":"x"}})", token).first, 200);
    // The refresh goes through the database: either instance renews what the other opened.
    auto [renewedStatus, renewed] =
        on(second, wire::kRefreshSession, refreshBody(logged.getString("refreshToken")));
    ASSERT_EQ(renewedStatus, 200);
    EXPECT_EQ(renewed.getString("playerId"), logged.getString("playerId"));
    // The other direction: a token signed by the second instance is accepted by the first.
    EXPECT_EQ(on(first, wire::kGetUserData, "{}", renewed.getString("sessionToken")).first, 200);
    // An instance with other keys takes neither.
    EXPECT_EQ(call(wire::kGetUserData, "{}", token).code(), wire::kInvalidSessionToken);
}

// Follows one session through a renewal and a replay, then a second session up to the end of its
// lifetime, and last the tokens that are refused for their form. The clock runs on through all of
// it, so each step counts from where the one before left it.
TEST_F(Api, ARefreshTokenWorksOnceAndAReplayEndsTheSession) {
    Answer logged =
        call(wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"pc","createAccount":true})");
    std::string first = logged.body.getString("refreshToken");
    // Past the access token's 15 minutes but well within the session's 60, so the refresh token is
    // still good.
    clock += 20 * 60;  // the access token has expired meanwhile
    Answer renewed = refresh(first);
    ASSERT_EQ(renewed.status, 200) << renewed.text;
    std::string second = renewed.body.getString("refreshToken");
    EXPECT_NE(second, first);
    EXPECT_EQ(renewed.body.getString("playerId"), logged.body.getString("playerId"));
    EXPECT_EQ(renewed.body.getInt("sessionExpiresIn"), 15 * 60);
    // The session had 3600 seconds and 1200 are gone, so 2400 are left. If a renewal started the
    // lifetime afresh, a client that kept renewing would never have to log in again.
    EXPECT_EQ(renewed.body.getInt("refreshExpiresIn"), 40 * 60);  // the session keeps its end
    EXPECT_EQ(call(wire::kGetUserData, "{}", renewed.body.getString("sessionToken")).status, 200);
    // The used token again: refused, and the session ends for its newer token too.
    Answer replay = refresh(first);
    EXPECT_EQ(replay.status, 401);
    EXPECT_EQ(replay.code(), wire::kInvalidSessionToken);
    // `second` has never been used, so its refusal shows that the session has ended, not that this
    // token was spent.
    EXPECT_EQ(refresh(second).code(), wire::kInvalidSessionToken);
    // A session ends with its lifetime, and the last access token of it with the session.
    Answer lateLogin =
        call(wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"late","createAccount":true})");
    clock += 55 * 60;
    Answer near = refresh(lateLogin.body.getString("refreshToken"));
    ASSERT_EQ(near.status, 200) << near.text;
    // 55 of the session's 60 minutes are gone, so the access token is cut to the 5 that remain
    // instead of its usual 15.
    EXPECT_EQ(near.body.getInt("sessionExpiresIn"), 5 * 60);
    clock += 5 * 60;
    EXPECT_EQ(call(wire::kGetUserData, "{}", near.body.getString("sessionToken")).code(),
              wire::kSessionExpired);
    // This refresh token has not been used before, so the code is the one for a session past its
    // end and not the one for a replay.
    EXPECT_EQ(refresh(near.body.getString("refreshToken")).code(), wire::kSessionExpired);
    // Malformed ones.
    std::string id = second.substr(0, second.find('.'));
    const std::string bad[] = {"",
                               "x",
                               id,
                               id + ".",
                               id + "." + std::string(64, 'g'),
                               id + "." + std::string(63, '0'),
                               std::string(32, '0') + "." + std::string(64, '0'),
                               first + "0"};
    // One code answers all of them, so the reply does not tell a badly formed token from an
    // unknown one.
    for (const std::string& b : bad)
        EXPECT_EQ(refresh(b).code(), wire::kInvalidSessionToken) << b;
    // Here the field is absent or not a string. That is a fault of the request's parameters, so
    // the code differs from the one for a bad token.
    EXPECT_EQ(call(wire::kRefreshSession, "{}").code(), wire::kInvalidParams);
    EXPECT_EQ(call(wire::kRefreshSession, R"({"refreshToken":5})").code(), wire::kInvalidParams);
}

TEST_F(Api, LogoutEndsTheSessionsRefreshTokenAtOnce) {
    // By the access token...
    Answer a =
        call(wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"pc","createAccount":true})");
    std::string access = a.body.getString("sessionToken");
    Answer out = call(wire::kLogout, "{}", access);
    ASSERT_EQ(out.status, 200) << out.text;
    EXPECT_EQ(out.text, R"({"loggedOut":true})");
    // This refresh token was never used, so it is the logout that makes it fail.
    EXPECT_EQ(refresh(a.body.getString("refreshToken")).code(), wire::kInvalidSessionToken);
    // (its access tokens are checked without the database: they end by expiring)
    EXPECT_EQ(call(wire::kGetUserData, "{}", access).status, 200);
    // ...or by the refresh token, which needs no access token that may have expired.
    Answer b = call(wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"pc"})");
    // 20 minutes is past the access token's 15 and within the session's 60, so the refresh token
    // is the only one left to log out with.
    clock += 20 * 60;
    std::string r = b.body.getString("refreshToken");
    EXPECT_EQ(call(wire::kLogout, refreshBody(r)).status, 200);
    EXPECT_EQ(refresh(r).code(), wire::kInvalidSessionToken);
    // With neither an access token nor a refresh token there is nothing to say which session to
    // end.
    EXPECT_EQ(call(wire::kLogout, "{}").code(), wire::kNotAuthenticated);
    // The session is already logged out, yet the answer is about the token's time: its expiry is
    // found from the token alone.
    EXPECT_EQ(call(wire::kLogout, "{}", b.body.getString("sessionToken")).code(),
              wire::kSessionExpired);
    EXPECT_EQ(call(wire::kLogout, refreshBody("nonsense")).code(), wire::kInvalidSessionToken);
}

// A player keeps eight sessions, and a further login ends the oldest. makeApi() does not set that
// number, so this test also holds the API to the value it comes with.
TEST_F(Api, APlayerLoggingInOverAndOverOnlyEndsTheirOwnOldestSessions) {
    auto loginAs = [&](const std::string& id) {
        return call(wire::kLoginCustomId,
                    R"({"titleId":"TITLE","customId":")" + id + R"(","createAccount":true})")
            .body.getString("refreshToken");
    };
    // B logs in before A does, so this is the oldest session of all. A limit counted over all
    // players together would end it first.
    std::string other = loginAs("B");
    std::vector<std::string> mine;
    for (int i = 0; i < 12; ++i)
        mine.push_back(loginAs("A"));
    EXPECT_EQ(refresh(other).status, 200);
    // Twelve logins less the eight kept leaves four ended: 0 to 3 answer 401, and 4 to 11 answer
    // 200. Renewing a session opens no new one, so the loop does not push out the sessions it has
    // yet to try.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(refresh(mine[i]).status, i >= 4 ? 200 : 401) << i;  // the newest eight
}

TEST_F(Api, UserDataIsThePlayersOwn) {
    std::string player, other;
    std::string token = login("a", &player);
    // Makes the second account real, so the refusal further down is for an id that exists.
    login("b", &other);
    Answer put = call(wire::kUpdateUserData, R"({"data":{"GameData":"{\"Cash\":5}"}})", token);
    ASSERT_EQ(put.status, 200) << put.text;
    Answer mine = call(wire::kGetUserData, R"({"playerId":")" + player + R"("})", token);
    ASSERT_EQ(mine.status, 200);
    // The value is a string that happens to hold JSON. It must come back as the same string, still
    // escaped, and not as an object.
    EXPECT_EQ(mine.text, R"({"data":{"GameData":{"value":"{\"Cash\":5}"}}})");
    // Leaving out playerId means the caller's own data.
    EXPECT_EQ(call(wire::kGetUserData, "{}", token).text, mine.text);
    // Another player's id is refused, whether it exists or not.
    Answer theirs = call(wire::kGetUserData, R"({"playerId":")" + other + R"("})", token);
    // An existing player and an unknown id get the same code, so the answer does not reveal which
    // ids exist.
    EXPECT_EQ(theirs.status, 403);
    EXPECT_EQ(theirs.code(), wire::kNotAuthorized);
    EXPECT_EQ(call(wire::kGetUserData, R"({"playerId":"FFFF"})", token).code(),
              wire::kNotAuthorized);
    // A new player has none.
    std::string b = login("b");
    EXPECT_EQ(call(wire::kGetUserData, "{}", b).text, R"({"data":{}})");
}

TEST_F(Api, MalformedRequestsGetAClearError) {
    std::string t = login("pc");
    struct Case {
        const char* path;
        std::string body;
        const char* code;
    };
    // One more than the 100 bytes that makeApi() allows for a value.
    const std::string longValue(101, 'x');
    // A body that can't be read as a JSON object is an invalid request: not JSON, an array, bytes
    // that are not UTF-8, a lone surrogate, or arrays nested 40 deep. An object with wrong
    // contents has invalid parameters, and an unknown field such as "admin" counts as wrong rather
    // than being ignored. Several numbers sit just past a limit: 2147483648 is one above the
    // largest signed 32-bit value, and 101 rows is one more than the 100 other tests ask for.
    const Case cases[] = {
        {wire::kLoginCustomId, "not json", wire::kInvalidRequest},
        {wire::kLoginCustomId, "[1,2]", wire::kInvalidRequest},
        {wire::kLoginCustomId, R"({"titleId":"TITLE"})", wire::kInvalidParams},
        {wire::kLoginCustomId, R"({"titleId":"TITLE","customId":""})", wire::kInvalidParams},
        {wire::kLoginCustomId, R"({"titleId":"TITLE","customId":5})", wire::kInvalidParams},
        {wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"a\nb"})", wire::kInvalidParams},
        {wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"a","admin":true})",
         wire::kInvalidParams},
        {wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"a","createAccount":"yes"})",
         wire::kInvalidParams},
        {wire::kLoginCustomId, "{\"titleId\":\"TITLE\",\"customId\":\"\xff\xfe\"}",
         wire::kInvalidRequest},
        {wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"\udc00"})", wire::kInvalidRequest},
        {wire::kLoginCustomId,
         std::string(R"({"a":)") + std::string(40, '[') + "1" + std::string(40, ']') + "}",
         wire::kInvalidRequest},
        {wire::kDisplayName, R"({"displayName":""})", wire::kInvalidDisplayName},
        {wire::kDisplayName, R"({"displayName":"0123456789012345678901234567890123"})",
         wire::kInvalidDisplayName},
        {wire::kDisplayName, R"({"displayName":"tab\there"})", wire::kInvalidDisplayName},
        {wire::kDisplayName, R"({"displayName":null})", wire::kInvalidParams},
        {wire::kUpdateUserData, R"({"data":{}})", wire::kInvalidParams},
        {wire::kUpdateUserData, R"({"data":{"GameData":5}})", wire::kInvalidParams},
        {wire::kUpdateUserData, R"({"data":{"":"x"}})", wire::kInvalidParams},
        {wire::kUpdateUserData, R"({"data":{"GameData":")" + longValue + R"("}})",
         wire::kDataLimitExceeded},
        {wire::kUpdateUserData, R"({"data":{"k1":"1","k2":"2","k3":"3","k4":"4"}})",
         wire::kDataLimitExceeded},
        {wire::kUpdateStatistics, R"({"statistics":[]})", wire::kInvalidParams},
        {wire::kUpdateStatistics, R"({"statistics":[{"name":"TotalScore","value":2147483648}]})",
         wire::kInvalidParams},
        {wire::kUpdateStatistics, R"({"statistics":[{"name":"TotalScore","value":1.5}]})",
         wire::kInvalidParams},
        {wire::kUpdateStatistics,
         R"({"statistics":[{"name":"S","value":1},{"name":"S","value":2}]})", wire::kInvalidParams},
        {wire::kUpdateStatistics, R"({"statistics":[{"name":"S","value":1,"version":3}]})",
         wire::kStatisticVersionMismatch},
        {wire::kGetLeaderboard, R"({"statistic":"TotalScore","maxRows":101})",
         wire::kInvalidParams},
        {wire::kGetLeaderboard, R"({"statistic":"TotalScore","maxRows":10,"start":-1})",
         wire::kInvalidParams},
        {wire::kGetLeaderboard, R"({"statistic":"TotalScore","maxRows":10,"profile":{"x":true}})",
         wire::kInvalidParams},
    };
    for (const Case& c : cases) {
        // A good token goes with each request, so no case can fail for want of a login.
        Answer a = call(c.path, c.body, t);
        EXPECT_GE(a.status, 400) << c.path << " " << c.body;
        EXPECT_EQ(a.code(), c.code) << c.path << " " << c.body << " -> " << a.text;
        // Each error must also carry a message, not just its code.
        const Value* e = a.body.find("error");
        EXPECT_TRUE(e && !e->getString("message").empty()) << a.text;
    }
    EXPECT_EQ(call("/v1/nothing", "{}", t).status, 404);
    // The method is checked for each path: reading user data takes no GET, and the time endpoint
    // takes no POST.
    EXPECT_EQ(call(wire::kGetUserData, "", t, "GET").code(), wire::kMethodNotAllowed);
    EXPECT_EQ(call(wire::kTime, "", "", "POST").code(), wire::kMethodNotAllowed);
}

TEST_F(Api, DisplayNamesAndScoresMakeTheLeaderboard) {
    std::string pa, pb;
    std::string a = login("a", &pa);
    std::string b = login("b", &pb);
    // The check mark comes back as it was sent, not as an escape.
    EXPECT_EQ(call(wire::kDisplayName, R"({"displayName":"Ana ✓"})", a).text,
              R"({"displayName":"Ana ✓"})");
    ASSERT_EQ(call(wire::kUpdateStatistics,
                   R"({"statistics":[{"name":"TotalScore","value":30,"version":0}]})", a)
                  .status,
              200);
    // The version may be left out; the other player's post names version 0, the one the board then
    // reports.
    ASSERT_EQ(
        call(wire::kUpdateStatistics, R"({"statistics":[{"name":"TotalScore","value":70}]})", b)
            .status,
        200);
    Answer board = call(
        wire::kGetLeaderboard,
        R"({"statistic":"TotalScore","start":0,"maxRows":100,"profile":{"displayName":true,"origination":true}})",
        a);
    ASSERT_EQ(board.status, 200) << board.text;
    // The whole text is compared, so the order of the fields is part of what clients can rely on,
    // and so is the explicit null for a player with no display name. 70 comes before 30 although
    // it was posted later.
    EXPECT_EQ(board.text, R"({"statistic":"TotalScore","version":0,"rows":[)"
                          R"({"position":0,"playerId":")" +
                              pb +
                              R"(","value":70,"displayName":null,"origination":"CustomId"},)"
                              R"({"position":1,"playerId":")" +
                              pa +
                              R"(","value":30,"displayName":"Ana ✓","origination":"CustomId"}]})");
    // Without the profile fields, and from a later start.
    Answer page =
        call(wire::kGetLeaderboard, R"({"statistic":"TotalScore","start":1,"maxRows":5})", a);
    // Fields that were not asked for are left out, not sent as null. The position is still 1,
    // because it counts from the top of the board and not from the start of the page.
    EXPECT_EQ(page.text,
              R"({"statistic":"TotalScore","version":0,"rows":[{"position":1,"playerId":")" + pa +
                  R"(","value":30}]})");
}

TEST_F(Api, TheTimeEndpointAnswersDateSlashTimeInPlainText) {
    // Calls handle() directly because Answer does not carry the content type.
    services::backend::ApiResponse r = api->handle({"GET", wire::kTime, "", ""});
    EXPECT_EQ(r.status, 200);
    // rfind with position 0 tests only the beginning, so a charset may follow the type.
    EXPECT_EQ(r.contentType.rfind("text/plain", 0), 0u);
    // In UTC whatever the machine's zone; a configured offset moves it, across midnight too.
    EXPECT_EQ(r.body, "2023-11-14/22:13:20");
    // The offset is in minutes: 120 moves 22:13:20 two hours on into the next day, and -330 moves
    // it back five and a half hours to 16:43:20 on the same day.
    EXPECT_EQ(services::backend::zonedTimeText(clock, 120), "2023-11-15/00:13:20");
    EXPECT_EQ(services::backend::zonedTimeText(clock, -330), "2023-11-14/16:43:20");
    // The form: YYYY-MM-DD/HH:MM:SS.
    ASSERT_EQ(r.body.size(), 19u);
    for (size_t i = 0; i < r.body.size(); ++i) {
        // '#' stands for a digit; the other characters must match as they are.
        char want = i == 4 || i == 7 ? '-' : i == 10 ? '/' : i == 13 || i == 16 ? ':' : '#';
        if (want == '#')
            EXPECT_TRUE(r.body[i] >= '0' && r.body[i] <= '9') << r.body;
        else
            EXPECT_EQ(r.body[i], want) << r.body;
    }
}

TEST_F(Api, DisplayNamesCanNeitherHideNorReorderTextAndAreTrimmed) {
    std::string t = login("pc");
    struct Case {
        std::string name;
        const char* kept;  // null: refused
    };
    // Spaces at either end are trimmed, including the wide U+3000 and the no-break U+00A0. A
    // control or invisible character inside a name gets the name refused, not quietly removed. A
    // name with nothing left after trimming is refused as well, and 33 characters is one too many.
    const Case cases[] = {
        {"Mika", "Mika"},
        {"  Mika Ö ✓ ", "Mika Ö ✓"},
        {"\u3000Ana\u00a0", "Ana"},
        {"ab\u202Egnp.exe", nullptr},  // right-to-left override
        {"ab\u2067cd", nullptr},       // right-to-left isolate
        {"a\u200Fb", nullptr},         // right-to-left mark
        {"a\u200Bb", nullptr},         // zero-width space
        {"a\u2060b", nullptr},         // word joiner
        {"a\uFEFFb", nullptr},         // zero-width no-break space
        {"a\u0085b", nullptr},         // C1 control
        {"a\u2028b", nullptr},         // line separator
        {"a\u00ADb", nullptr},         // soft hyphen
        {"   ", nullptr},
        {"\u2003\u2003", nullptr},  // em spaces only
        {std::string(33, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        Value body = Value::object();
        // The JSON writer does the escaping, so each name reaches the server as the characters
        // listed above.
        body.set("displayName", c.name);
        Answer a = call(wire::kDisplayName, engine::toJson(body), t);
        if (c.kept) {
            EXPECT_EQ(a.status, 200) << c.name << " " << a.text;
            EXPECT_EQ(a.body.getString("displayName"), c.kept) << c.name;
        } else {
            EXPECT_EQ(a.code(), wire::kInvalidDisplayName) << c.name << " " << a.text;
        }
    }
    // The limit counts what is kept: 32 characters between spaces fit.
    Answer a =
        call(wire::kDisplayName, R"({"displayName":" )" + std::string(32, 'x') + R"( "})", t);
    // 34 characters were sent and 32 are left after trimming, so a length check made before the
    // trim would have refused this name.
    EXPECT_EQ(a.body.getString("displayName"), std::string(32, 'x')) << a.text;
}

TEST_F(Api, StatisticsStayWithinTheirBoundsFromTheSettings) {
    std::string t = login("pc");
    // Posts a single value, pasted in as a number; the name must need no escaping.
    auto post = [&](const char* name, int64_t value) {
        return call(wire::kUpdateStatistics,
                    std::string(R"({"statistics":[{"name":")") + name + R"(","value":)" +
                        std::to_string(value) + "}]}",
                    t);
    };
    // Both ends of the range, 0 and 100'000'000, are themselves allowed.
    EXPECT_EQ(post("TotalScore", 0).status, 200);
    EXPECT_EQ(post("TotalScore", 100'000'000).status, 200);
    // This fits in 32 bits, so what refuses it is the bound set for this statistic and not the
    // general limit on numbers.
    EXPECT_EQ(post("TotalScore", 2147483647).code(), wire::kInvalidParams);
    EXPECT_EQ(post("TotalScore", -1).code(), wire::kInvalidParams);
    // The board keeps the last value that was in bounds.
    Answer board = call(wire::kGetLeaderboard, R"({"statistic":"TotalScore","maxRows":1})", t);
    EXPECT_EQ(board.body.find("rows")->asArray().at(0).getInt("value"), 100'000'000);
    // A statistic the settings don't name takes any 32-bit value.
    EXPECT_EQ(post("Other", -2147483648LL).status, 200);
}

TEST_F(Api, LoginsAndNewAccountsAreLimitedPerAddress) {
    // Fresh settings, because the fixture's limits of 1000 would never be reached here.
    services::backend::ApiSettings s;
    s.titleId = "TITLE";
    s.now = [this] { return clock; };
    s.loginsPerAddress = {5, 6};    // 5 at once, one every 10 s
    s.accountsPerAddress = {2, 1};  // 2 at once, one a minute
    // Replaces the fixture's API, so call() and `lastHeaders` now work with the limited one.
    api = std::make_unique<services::backend::BackendApi>(store, s);
    auto loginFrom = [&](const std::string& id, const std::string& address) {
        return call(wire::kLoginCustomId,
                    R"({"titleId":"TITLE","customId":")" + id + R"(","createAccount":true})", {},
                    "POST", address);
    };
    // New accounts: two, then the address must wait; another address is not held back.
    EXPECT_EQ(loginFrom("a", "10.0.0.1").status, 200);
    EXPECT_EQ(loginFrom("b", "10.0.0.1").status, 200);
    Answer third = loginFrom("c", "10.0.0.1");
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.code(), wire::kTooManyRequests);
    // These are the headers of the refused call, the latest one made. The count is asserted first
    // because the next line indexes the list.
    ASSERT_EQ(lastHeaders.size(), 1u);
    EXPECT_EQ(lastHeaders[0].first, "Retry-After");
    // The refused attempt created no account, so "c" is new here and counts against the second
    // address.
    EXPECT_EQ(loginFrom("c", "10.0.0.2").status, 200);
    // Logins to existing accounts: five at once counting those above, then one per 10 s.
    EXPECT_EQ(loginFrom("a", "10.0.0.1").status, 200);
    EXPECT_EQ(loginFrom("b", "10.0.0.1").status, 200);
    // The refused login counted too: a, b, c, a and b make five, and this is the sixth.
    EXPECT_EQ(loginFrom("a", "10.0.0.1").status, 429);
    // Six a minute gives back one login every 10 seconds, so the next one passes and the one after
    // it does not.
    clock += 10;
    EXPECT_EQ(loginFrom("a", "10.0.0.1").status, 200);
    EXPECT_EQ(loginFrom("a", "10.0.0.1").status, 429);
    // A player already logged in is not affected: their session still works.
    std::string token = loginFrom("d", "10.0.0.3").body.getString("sessionToken");
    // The answers are ignored: eleven logins in all from this address go well past its five, which
    // is what the next check needs.
    for (int i = 0; i < 10; ++i)
        loginFrom("d", "10.0.0.3");
    EXPECT_EQ(call(wire::kGetUserData, "{}", token).status, 200);
}

TEST_F(Api, DeepLeaderboardPagesGoOnFromACursor) {
    // 25 players, many on equal scores.
    std::vector<std::string> tokens;
    // The scores are 0, 10, 20 and 30, each shared by six or seven players. From the top, the ties
    // cover positions 0-5, 6-11, 12-17 and 18-24, so pages of 7 break at 7, 14 and 21, each time
    // inside a tie. A cursor that held only the score would repeat or skip rows there.
    for (int i = 0; i < 25; ++i) {
        std::string t = login("p" + std::to_string(i));
        call(wire::kUpdateStatistics,
             R"({"statistics":[{"name":"TotalScore","value":)" + std::to_string(i % 4 * 10) + "}]}",
             t);
        tokens.push_back(t);
    }
    Answer whole =
        call(wire::kGetLeaderboard, R"({"statistic":"TotalScore","maxRows":100})", tokens[0]);
    const auto& all = whole.body.find("rows")->asArray();
    ASSERT_EQ(all.size(), 25u);
    EXPECT_EQ(whole.body.find("next"), nullptr);  // not a full page
    // Pages of 7 by cursor give the same rows and positions as the whole board.
    std::vector<Value> paged;
    std::string request = R"({"statistic":"TotalScore","maxRows":7})";
    // 25 rows take four pages, 7 + 7 + 7 + 4, and the short last page has no "next". The bound of
    // ten ends the test if the cursors never do.
    for (int page = 0; page < 10; ++page) {
        Answer a = call(wire::kGetLeaderboard, request, tokens[0]);
        ASSERT_EQ(a.status, 200) << a.text;
        for (const Value& r : a.body.find("rows")->asArray())
            paged.push_back(r);
        const Value* next = a.body.find("next");
        if (!next) break;
        // The cursor goes back exactly as the server gave it; the test does not look inside it.
        request = R"({"statistic":"TotalScore","maxRows":7,"after":")" + next->asString() + "\"}";
    }
    // Asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(paged.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(engine::toJson(paged[i]), engine::toJson(all[i])) << i;
        // Positions run on from page to page: the second page starts at 7, not at 0.
        EXPECT_EQ(paged[i].getInt("position"), static_cast<int64_t>(i));
    }
    // A cursor is read strictly.
    for (const char* bad : {"", "1:2", "1:2:3:4", "-1:2:3", "a:b:c", "1:99999999999:3", "1: 2:3"}) {
        Answer a =
            call(wire::kGetLeaderboard,
                 R"({"statistic":"TotalScore","maxRows":7,"after":")" + std::string(bad) + "\"}",
                 tokens[0]);
        // Too few or too many parts, a minus sign, letters, an oversized number and a space are
        // each refused, not read as far as they make sense.
        EXPECT_EQ(a.code(), wire::kInvalidParams) << bad;
    }
    // "start" and "after" are two ways to say where a page begins, and a request may not use both.
    // The cursor has three plain numbers, unlike the bad ones above.
    EXPECT_EQ(
        call(wire::kGetLeaderboard,
             R"({"statistic":"TotalScore","maxRows":7,"start":1,"after":"7:10:3"})", tokens[0])
            .code(),
        wire::kInvalidParams);
}
