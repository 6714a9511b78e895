// The driver's "ads" command: scripts the stand-in ad services (in --ads scripted runs) and
// reports what they show.
#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "services/ads/ad_services.h"

namespace cafe {

using engine::Value;
namespace ads = services::ads;

namespace {

Value describeOverlay(const ads::AdServices& s) {
    ads::OverlayState o = s.overlay();
    engine::Array banners;
    for (const auto& b : o.banners) {
        Value v = Value::object();
        v.set("adUnitId", b.adUnitId);
        v.set("position", ads::adPositionName(b.position));
        banners.push_back(std::move(v));
    }
    // Stays an empty Value when no full-screen ad is up, so the answer has a "shown" member either
    // way.
    Value shown;
    if (o.fullScreen) {
        shown = Value::object();
        shown.set("title", o.fullScreen->title);
        shown.set("rewarded", o.fullScreen->rewarded);
        shown.set("secondsLeft", o.fullScreen->secondsLeft);
    }
    Value out = Value::object();
    out.set("banners", banners);
    out.set("shown", shown);
    return out;
}

// {"cmd": "ads", "ready": true, "result": "finished"}; without "ready" it only reports.
Value adsCommand(DriverContext& ctx, const Value& in) {
    auto* s = ctx.app.world().get<ads::AdServices>();
    if (!s) throw CommandError("this run has no advertising services");
    const Value* ready = in.find("ready");
    const Value* result = in.find("result");
    // Only a request that changes the script needs scripted mode; a bare report works in every
    // mode.
    if (ready || result) {
        if (s->mode() != ads::AdMode::Scripted)
            throw CommandError(std::string("ads follow the script only with --ads scripted; "
                                           "this run has --ads ") +
                               ads::adModeName(s->mode()));
        if (ready && !ready->isBool()) throw CommandError("\"ready\" must be true or false");
        // Both members are checked before script() is called, so a bad "result" beside a good
        // "ready" changes nothing.
        std::optional<ads::ShowResult> r;
        if (result) {
            if (!result->isString() || !(r = ads::parseShowResult(result->asString())))
                throw CommandError("\"result\" must be \"finished\", \"skipped\" or \"failed\"");
        }
        // A missing "ready" keeps the present setting: {"result": "skipped"} while ready is true
        // calls script(true, skipped). A missing "result" is handed on as an empty optional rather
        // than filled in from the present one.
        bool nowReady = ready ? ready->asBool() : s->scriptedReady();
        s->script(nowReady, r);
    }
    // Read after any change above, so the answer describes the services as the new script left
    // them.
    Value out = describeOverlay(*s);
    out.set("mode", ads::adModeName(s->mode()));
    // The script's settings are reported only in scripted mode; elsewhere the answer has just the
    // overlay and the mode.
    if (s->mode() == ads::AdMode::Scripted) {
        out.set("ready", s->scriptedReady());
        out.set("result", ads::showResultName(s->scriptedResult()));
    }
    return out;
}

}  // namespace

void addAdsCommands(CommandTable& t) {
    t.add("ads", adsCommand);
}

}  // namespace cafe
