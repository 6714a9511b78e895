#include "services/backend/http_backend.h"

#include <httplib.h>

#include <chrono>

#include "engine/core/json.h"
#include "engine/net/bounded_exchange.h"
#include "engine/net/request_worker.h"
#include "engine/net/url.h"
#include "services/backend/backend_wire.h"

namespace services::backend {

namespace {

using engine::Value;
using Completion = engine::RequestWorker::Completion;

// An answer that doesn't have the form the wire promises.
struct BadAnswer : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const Value& need(const Value& v, const char* name) {
    const Value* m = v.find(name);
    if (!m) throw BadAnswer(std::string("the answer has no '") + name + "'");
    return *m;
}

std::string needString(const Value& v, const char* name) {
    const Value& m = need(v, name);
    if (!m.isString()) throw BadAnswer(std::string("'") + name + "' is not a string");
    return m.asString();
}

int32_t needInt(const Value& v, const char* name) {
    const Value& m = need(v, name);
    if (!m.isInt() || m.asInt() < INT32_MIN || m.asInt() > INT32_MAX)
        throw BadAnswer(std::string("'") + name + "' is not a 32-bit whole number");
    return static_cast<int32_t>(m.asInt());
}

bool needBool(const Value& v, const char* name) {
    const Value& m = need(v, name);
    if (!m.isBool()) throw BadAnswer(std::string("'") + name + "' is not true or false");
    return m.asBool();
}

// What the worker got back for one call: the answer's JSON, or why there is none.
struct Answer {
    std::optional<Error> error;
    Value value;
};

Error errorFromAnswer(int status, const std::string& body) {
    engine::JsonResult parsed = engine::parseJson(body);
    if (parsed.ok()) {
        if (const Value* e = parsed.value.find("error"); e && e->isObject()) {
            const Value* code = e->find("code");
            const Value* message = e->find("message");
            if (code && code->isString())
                return {code->asString(),
                        message && message->isString() ? message->asString() : std::string()};
        }
    }
    return {wire::kInvalidResponse, "the server answered HTTP " + std::to_string(status)};
}

// A login answer, read on the worker; the tokens are taken over on the main thread.
struct LoginAnswer {
    LoginResult result;
    std::string token;
    std::string refreshToken;  // none from a server that doesn't renew sessions
};

// The tokens of a login or a renewal.
void readTokens(const Value& v, LoginAnswer& a) {
    a.token = needString(v, "sessionToken");
    if (a.token.empty()) throw BadAnswer("the session token is empty");
    if (const Value* r = v.find("refreshToken"); r && r->isString()) a.refreshToken = r->asString();
}

// The main-thread completion that hands `value` to the caller's handler.
template <class T>
Completion deliver(const Ok<T>& ok, T value) {
    return [ok, value = std::move(value)] {
        if (ok) ok(value);
    };
}

// The reader of an answer that carries nothing the game reads: arriving is success.
std::function<Completion(const Value&)> acknowledged(const Ok<bool>& ok) {
    return [ok](const Value&) { return deliver(ok, true); };
}

LoginAnswer readLogin(const Value& v) {
    LoginAnswer a;
    a.result.playerId = needString(v, "playerId");
    a.result.newlyCreated = needBool(v, "newlyCreated");
    readTokens(v, a);
    return a;
}

}  // namespace

struct HttpBackend::Impl {
    HttpBackendOptions options;
    std::string prefix;    // path prefix of the base address, without a trailing '/'
    std::string urlError;  // why the base address can't be used
    // Used by the jobs on the worker only; made before any job is submitted, never replaced.
    std::unique_ptr<httplib::Client> client;
    // The session, on the worker only (jobs run one at a time, in order): the access token,
    // the refresh token that renews it, and the login that opened it, sent again when the
    // session can't be renewed.
    std::string token;
    std::string refreshToken;
    std::string loginPath;
    std::string loginBody;
    engine::RequestWorker worker;  // last: its threads stop before the members above go

    explicit Impl(HttpBackendOptions o)
        : options(std::move(o)),
          worker(options.lockstep, options.deadline + engine::RequestWorker::kInterruptGrace) {
        auto url = engine::parseUrl(options.baseUrl, urlError);
        if (!url) {
            urlError = "the back-end address can't be used: " + urlError;
            return;
        }
        prefix = url->target;
        if (size_t q = prefix.find('?'); q != std::string::npos) prefix.erase(q);
        while (!prefix.empty() && prefix.back() == '/')
            prefix.pop_back();
        client = std::make_unique<httplib::Client>(url->origin());
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        if (url->scheme == "https") client->enable_server_certificate_verification(true);
    }

    Answer post(const std::string& path, const std::string& body, const std::string& bearer,
                engine::RequestWorker::Clock::time_point deadline) {
        Answer a;
        if (!client) {
            a.error = Error{wire::kServiceUnavailable, urlError};
            return a;
        }
        httplib::Request request;
        request.method = "POST";
        request.path = prefix + path;
        request.body = body;
        request.set_header("Content-Type", "application/json");
        if (!bearer.empty()) request.set_header("Authorization", "Bearer " + bearer);
        engine::ExchangeLimits limits;
        limits.deadline = deadline;
        limits.connectTimeout = options.connectTimeout;
        limits.readTimeout = options.readTimeout;
        limits.maxAnswerBytes = options.maxAnswerBytes;
        engine::ExchangeResult x = engine::boundedExchange(worker, *client, request, limits);
        // A kept-alive connection the server has closed meanwhile (it restarted, or let an
        // idle one go) fails at once: sent again on a fresh one. Every call here may be
        // sent twice (each sets or reads, none adds), and never past the deadline.
        if (x.status == 0 && !x.error.empty() && x.error.find("deadline") == std::string::npos &&
            x.error.find("larger") == std::string::npos &&
            engine::RequestWorker::Clock::now() < deadline)
            x = engine::boundedExchange(worker, *client, request, limits);
        if (!x.error.empty()) {
            a.error =
                Error{wire::kServiceUnavailable, "the back-end can't be reached (" + x.error + ")"};
            return a;
        }
        if (x.status != 200) {
            a.error = errorFromAnswer(x.status, x.body);
            return a;
        }
        engine::JsonResult parsed = engine::parseJson(x.body);
        if (!parsed.ok() || !parsed.value.isObject()) {
            a.error = Error{wire::kInvalidResponse, "the back-end's answer is not a JSON object"};
            return a;
        }
        a.value = std::move(parsed.value);
        return a;
    }

    // Logged in before the game hears of it: its handler may save at once.
    static std::function<Completion(const Value&)> loginReader(HttpBackend* self,
                                                               Ok<LoginResult> ok) {
        return [self, ok](const Value& v) -> Completion {
            LoginAnswer a = readLogin(v);
            self->impl_->token = a.token;
            self->impl_->refreshToken = a.refreshToken;
            return [self, ok, result = a.result] {
                self->loggedIn_ = true;
                if (ok) ok(result);
            };
        };
    }

    static bool sessionEnded(const Answer& a) {
        return a.error && (a.error->code == wire::kInvalidSessionToken ||
                           a.error->code == wire::kSessionExpired);
    }

    // The access token has expired, or the server no longer takes it (it restarted with a
    // new key): renew the session with the refresh token, or when that is refused (the
    // session ended: logged out, expired, or the database forgot it) log in again as the
    // same player; then send the call once more. Never more than once per call, so a server
    // that keeps refusing costs one extra round, not a loop.
    Answer renewAndRetry(const char* path, const std::string& text, const Answer& first,
                         engine::RequestWorker::Clock::time_point deadline, std::string& note) {
        std::string how = "renewed it";
        Answer renewal;
        bool renewed = false;
        if (!refreshToken.empty()) {
            Value body = Value::object();
            body.set("refreshToken", refreshToken);
            renewal = post(wire::kRefreshSession, engine::toJson(body), {}, deadline);
            refreshToken.clear();  // used: whatever happens, it won't work again
            renewed = !renewal.error;
        }
        if (!renewed) {
            how = "logged in again";
            renewal = post(loginPath.c_str(), loginBody, {}, deadline);
        }
        LoginAnswer fresh;
        if (!renewal.error) {
            try {
                readTokens(renewal.value, fresh);
            } catch (const BadAnswer& e) {
                renewal.error = Error{wire::kInvalidResponse, e.what()};
            }
        }
        if (renewal.error) {
            note = "The back-end session ended (" + first.error->code +
                   ") and logging in again failed: " + renewal.error->report();
            return renewal;
        }
        token = fresh.token;
        refreshToken = fresh.refreshToken;
        Answer again = post(path, text, token, deadline);
        note = "The back-end session ended (" + first.error->code + "); " + how + " and " +
               (again.error ? "the call failed once more: " + again.error->report()
                            : std::string("sent the call once more"));
        return again;
    }

    // One call: `read` turns the answer into the main-thread completion that hands it over;
    // it runs on the worker, so the main thread never parses. A login call remembers how
    // it logged in, for renewing the session later.
    void call(const char* path, const Value& body, bool session,
              std::function<Completion(const Value&)> read, Fail fail) {
        std::string text = engine::toJson(body);
        auto failed = [fail](const Error& error) -> Completion {
            return [fail, error] {
                if (fail) fail(error);
            };
        };
        auto job = [this, path, text, session, read = std::move(read), failed]() -> Completion {
            auto deadline = engine::RequestWorker::Clock::now() + options.deadline;
            Answer a = post(path, text, session ? token : std::string(), deadline);
            std::string note;
            if (session && sessionEnded(a) && !loginPath.empty())
                a = renewAndRetry(path, text, a, deadline, note);
            Completion done;
            if (!a.error) {
                if (!session) {
                    loginPath = path;
                    loginBody = text;
                }
                try {
                    done = read(a.value);
                } catch (const BadAnswer& e) {
                    a.error = Error{wire::kInvalidResponse, e.what()};
                }
            }
            if (a.error) done = failed(*a.error);
            if (note.empty() || !options.log) return done;
            return [log = options.log, note, done] {
                log(note);
                done();
            };
        };
        worker.submit(std::move(job), [failed](const std::string& why) {
            failed(Error{wire::kServiceUnavailable, "the call failed: " + why})();
        });
    }
};

HttpBackend::HttpBackend(HttpBackendOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

HttpBackend::~HttpBackend() {
    // The last saves of a closing game still go out (a dead server costs the timeouts).
    impl_->worker.finish(std::chrono::seconds(3));
}

void HttpBackend::poll() {
    impl_->worker.poll();
}

size_t HttpBackend::outstanding() const {
    return static_cast<size_t>(impl_->worker.outstanding());
}

void HttpBackend::requireLogin() const {
    if (!loggedIn_) throw NotLoggedIn();
}

void HttpBackend::loginWithCustomId(const CustomIdLogin& r, Ok<LoginResult> ok, Fail fail) {
    Value body = Value::object();
    body.set("titleId", r.titleId);
    body.set("customId", r.customId);
    body.set("createAccount", r.createAccount);
    impl_->call(wire::kLoginCustomId, body, false, Impl::loginReader(this, std::move(ok)),
                std::move(fail));
}

void HttpBackend::loginWithAndroidDevice(const AndroidDeviceLogin& r, Ok<LoginResult> ok,
                                         Fail fail) {
    Value body = Value::object();
    body.set("titleId", r.titleId);
    body.set("deviceId", r.deviceId);
    body.set("deviceModel", r.deviceModel);
    body.set("os", r.os);
    body.set("createAccount", r.createAccount);
    impl_->call(wire::kLoginAndroidDevice, body, false, Impl::loginReader(this, std::move(ok)),
                std::move(fail));
}

void HttpBackend::loginWithGameCenter(const GameCenterLogin& r, Ok<LoginResult> ok, Fail fail) {
    Value body = Value::object();
    body.set("titleId", r.titleId);
    body.set("playerId", r.playerId);
    body.set("createAccount", r.createAccount);
    impl_->call(wire::kLoginGameCenter, body, false, Impl::loginReader(this, std::move(ok)),
                std::move(fail));
}

void HttpBackend::updateDisplayName(const std::string& name, Ok<std::string> ok, Fail fail) {
    requireLogin();
    Value body = Value::object();
    body.set("displayName", name);
    impl_->call(
        wire::kDisplayName, body, true,
        [ok](const Value& v) -> Completion {
            needString(v, "displayName");
            return deliver(ok, engine::toJson(v));
        },
        std::move(fail));
}

void HttpBackend::getUserData(const std::optional<std::string>& playerId, Ok<UserData> ok,
                              Fail fail) {
    requireLogin();
    Value body = Value::object();
    if (playerId) body.set("playerId", *playerId);
    impl_->call(
        wire::kGetUserData, body, true,
        [ok](const Value& v) -> Completion {
            UserData data;
            if (const Value* d = v.find("data"); d && !d->isNull()) {
                if (!d->isObject()) throw BadAnswer("'data' is not an object");
                data.emplace();
                for (const auto& [key, record] : d->asObject())
                    (*data)[key] = UserDataRecord{needString(record, "value")};
            }
            return deliver(ok, std::move(data));
        },
        std::move(fail));
}

void HttpBackend::updateUserData(const std::map<std::string, std::string>& data, Ok<bool> ok,
                                 Fail fail) {
    requireLogin();
    Value entries = Value::object();
    for (const auto& [key, value] : data)
        entries.set(key, value);
    Value body = Value::object();
    body.set("data", std::move(entries));
    impl_->call(wire::kUpdateUserData, body, true, acknowledged(ok), std::move(fail));
}

void HttpBackend::updateStatistic(const std::string& name, int32_t value, int32_t version,
                                  Ok<bool> ok, Fail fail) {
    requireLogin();
    Value stat = Value::object();
    stat.set("name", name);
    stat.set("value", value);
    stat.set("version", version);
    Value list = Value::array();
    list.push(std::move(stat));
    Value body = Value::object();
    body.set("statistics", std::move(list));
    impl_->call(wire::kUpdateStatistics, body, true, acknowledged(ok), std::move(fail));
}

void HttpBackend::getLeaderboard(const std::string& statistic, int32_t start, int32_t maxRows,
                                 Ok<std::optional<std::vector<LeaderboardRow>>> ok, Fail fail) {
    requireLogin();
    Value profile = Value::object();
    profile.set("displayName", true);
    profile.set("origination", true);
    Value body = Value::object();
    body.set("statistic", statistic);
    body.set("start", start);
    body.set("maxRows", maxRows);
    body.set("profile", std::move(profile));
    impl_->call(
        wire::kGetLeaderboard, body, true,
        [ok](const Value& v) -> Completion {
            std::optional<std::vector<LeaderboardRow>> rows;
            if (const Value* list = v.find("rows"); list && !list->isNull()) {
                if (!list->isArray()) throw BadAnswer("'rows' is not a list");
                rows.emplace();
                for (const Value& r : list->asArray()) {
                    LeaderboardRow row;
                    if (const Value* n = r.find("displayName"); n && n->isString())
                        row.displayName = n->asString();
                    row.playerId = needString(r, "playerId");
                    row.position = needInt(r, "position");
                    row.statValue = needInt(r, "value");
                    if (const Value* o = r.find("origination"); o && o->isString())
                        row.origination = originationFromName(o->asString());
                    rows->push_back(std::move(row));
                }
            }
            return deliver(ok, std::move(rows));
        },
        std::move(fail));
}

}  // namespace services::backend
