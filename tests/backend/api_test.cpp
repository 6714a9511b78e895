// The back-end's calls as the server answers them, without the network: every endpoint,
// the session checks, and what a malformed or hostile request gets back.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_wire.h"

namespace wire = services::backend::wire;
using engine::Value;

namespace {

struct Answer {
    int status;
    Value body;
    std::string text;
    std::string code() const {
        const Value* e = body.find("error");
        return e ? e->getString("code") : std::string();
    }
};

class Api : public ::testing::Test {
  protected:
    Api() : store(":memory:") { makeApi(); }

    void makeApi() {
        services::backend::ApiSettings s;
        s.titleId = "TITLE";
        s.sessionLifetimeSeconds = 3600;
        s.maxUserDataKeys = 3;
        s.maxUserDataValueBytes = 100;
        s.now = [this] { return clock; };
        api = std::make_unique<services::backend::BackendApi>(store, s);
    }

    Answer call(const std::string& path, const std::string& body, const std::string& token = {},
                const std::string& method = "POST") {
        services::backend::ApiResponse r = api->handle({method, path, token, body});
        engine::JsonResult parsed = engine::parseJson(r.body);
        return {r.status, parsed.ok() ? parsed.value : Value(), r.body};
    }

    // Logs in with a custom id; the session token.
    std::string login(const std::string& id, std::string* player = nullptr) {
        Answer a = call(wire::kLoginCustomId,
                        R"({"titleId":"TITLE","customId":")" + id + R"(","createAccount":true})");
        EXPECT_EQ(a.status, 200) << a.text;
        if (player) *player = a.body.getString("playerId");
        return a.body.getString("sessionToken");
    }

    services::backend::BackendStore store;
    std::unique_ptr<services::backend::BackendApi> api;
    int64_t clock = 1'700'000'000;
};

}  // namespace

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
        EXPECT_EQ(first.body.getString("sessionToken").size(), 64u);
        EXPECT_EQ(first.body.getInt("sessionExpiresIn"), 3600);
        Answer second = call(c.path, c.body);
        EXPECT_FALSE(second.body.getBool("newlyCreated"));
        EXPECT_EQ(second.body.getString("playerId"), first.body.getString("playerId"));
        EXPECT_NE(second.body.getString("sessionToken"), first.body.getString("sessionToken"));
    }
    Answer missing = call(wire::kLoginCustomId, R"({"titleId":"TITLE","customId":"nobody"})");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.code(), wire::kAccountNotFound);
    Answer otherTitle =
        call(wire::kLoginCustomId, R"({"titleId":"OTHER","customId":"pc","createAccount":true})");
    EXPECT_EQ(otherTitle.status, 400);
    EXPECT_EQ(otherTitle.code(), wire::kInvalidTitleId);
}

TEST_F(Api, EveryCallAfterLoginChecksItsSessionToken) {
    std::string token = login("pc");
    const char* calls[] = {wire::kDisplayName, wire::kGetUserData, wire::kUpdateUserData,
                           wire::kUpdateStatistics, wire::kGetLeaderboard};
    std::string wrongSecret = token.substr(0, 16) + std::string(48, '0');
    for (const char* path : calls) {
        EXPECT_EQ(call(path, "{}").code(), wire::kNotAuthenticated) << path;
        EXPECT_EQ(call(path, "{}", "not-a-token").code(), wire::kInvalidSessionToken) << path;
        EXPECT_EQ(call(path, "{}", wrongSecret).code(), wire::kInvalidSessionToken) << path;
        EXPECT_EQ(call(path, "{}", token + "0").status, 401) << path;
        EXPECT_NE(call(path, "{}", token).status, 401) << path;  // the body is wrong, not us
    }
    // A token ends with its lifetime...
    clock += 3600;
    Answer late = call(wire::kGetUserData, "{}", token);
    EXPECT_EQ(late.status, 401);
    EXPECT_EQ(late.code(), wire::kSessionExpired);
    // ...and with the server: a restarted one knows no session of the old one.
    std::string fresh = login("pc");
    makeApi();
    EXPECT_EQ(call(wire::kGetUserData, "{}", fresh).code(), wire::kInvalidSessionToken);
}

TEST_F(Api, UserDataIsThePlayersOwn) {
    std::string player, other;
    std::string token = login("a", &player);
    login("b", &other);
    Answer put = call(wire::kUpdateUserData, R"({"data":{"GameData":"{\"Cash\":5}"}})", token);
    ASSERT_EQ(put.status, 200) << put.text;
    Answer mine = call(wire::kGetUserData, R"({"playerId":")" + player + R"("})", token);
    ASSERT_EQ(mine.status, 200);
    EXPECT_EQ(mine.text, R"({"data":{"GameData":{"value":"{\"Cash\":5}"}}})");
    EXPECT_EQ(call(wire::kGetUserData, "{}", token).text, mine.text);
    // Another player's id is refused, whether it exists or not.
    Answer theirs = call(wire::kGetUserData, R"({"playerId":")" + other + R"("})", token);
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
    const std::string longValue(101, 'x');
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
        Answer a = call(c.path, c.body, t);
        EXPECT_GE(a.status, 400) << c.path << " " << c.body;
        EXPECT_EQ(a.code(), c.code) << c.path << " " << c.body << " -> " << a.text;
        const Value* e = a.body.find("error");
        EXPECT_TRUE(e && !e->getString("message").empty()) << a.text;
    }
    EXPECT_EQ(call("/v1/nothing", "{}", t).status, 404);
    EXPECT_EQ(call(wire::kGetUserData, "", t, "GET").code(), wire::kMethodNotAllowed);
    EXPECT_EQ(call(wire::kTime, "", "", "POST").code(), wire::kMethodNotAllowed);
}

TEST_F(Api, DisplayNamesAndScoresMakeTheLeaderboard) {
    std::string pa, pb;
    std::string a = login("a", &pa);
    std::string b = login("b", &pb);
    EXPECT_EQ(call(wire::kDisplayName, R"({"displayName":"Ana ✓"})", a).text,
              R"({"displayName":"Ana ✓"})");
    ASSERT_EQ(call(wire::kUpdateStatistics,
                   R"({"statistics":[{"name":"TotalScore","value":30,"version":0}]})", a)
                  .status,
              200);
    ASSERT_EQ(
        call(wire::kUpdateStatistics, R"({"statistics":[{"name":"TotalScore","value":70}]})", b)
            .status,
        200);
    Answer board = call(
        wire::kGetLeaderboard,
        R"({"statistic":"TotalScore","start":0,"maxRows":100,"profile":{"displayName":true,"origination":true}})",
        a);
    ASSERT_EQ(board.status, 200) << board.text;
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
    EXPECT_EQ(page.text,
              R"({"statistic":"TotalScore","version":0,"rows":[{"position":1,"playerId":")" + pa +
                  R"(","value":30}]})");
}

TEST_F(Api, TheTimeEndpointAnswersDateSlashTimeInPlainText) {
    services::backend::ApiResponse r = api->handle({"GET", wire::kTime, "", ""});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType.rfind("text/plain", 0), 0u);
    EXPECT_EQ(r.body, services::backend::zonedTimeText(clock));
    // The form: YYYY-MM-DD/HH:MM:SS.
    ASSERT_EQ(r.body.size(), 19u);
    for (size_t i = 0; i < r.body.size(); ++i) {
        char want = i == 4 || i == 7 ? '-' : i == 10 ? '/' : i == 13 || i == 16 ? ':' : '#';
        if (want == '#')
            EXPECT_TRUE(r.body[i] >= '0' && r.body[i] <= '9') << r.body;
        else
            EXPECT_EQ(r.body[i], want) << r.body;
    }
}

TEST(Sessions, APlayerLoggingInOverAndOverOnlyPushesOutTheirOwnOldest) {
    services::backend::SessionTable t(3600, 12);
    std::string other = t.open("B", 0);
    std::vector<std::string> mine;
    for (int i = 0; i < 20; ++i)
        mine.push_back(t.open("A", i));
    using Check = services::backend::SessionTable::Check;
    EXPECT_EQ(t.check(other, 30).check, Check::Valid);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(t.check(mine[i], 30).check, i < 12 ? Check::Unknown : Check::Valid) << i;
    // A full table makes room by ending the sessions closest to their end.
    for (int i = 0; i < 4; ++i)
        t.open("P" + std::to_string(i), 100 + i);
    EXPECT_LE(t.size(), 12u);
    EXPECT_EQ(t.check(t.open("Z", 200), 201).check, Check::Valid);
    // Expired ones are told apart from unknown ones, once.
    std::string late = t.open("L", 0);
    EXPECT_EQ(t.check(late, 3600).check, Check::Expired);
    EXPECT_EQ(t.check(late, 3601).check, Check::Unknown);
}
