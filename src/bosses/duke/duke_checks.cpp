/*
 * Tests a placed Duke against the lists and objects his fight uses and appends a line with his
 * path for each failed test. The tests do not stop at a failure, so one run also reports the later
 * problems.
 */
#include "bosses/duke/duke_checks.h"

#include "bosses/duke/duke.h"

void CheckDukeData(const Duke& duke, int musicTracks, std::vector<std::string>& out) {
    const std::string who = "Duke on '" + duke.Object().Path() + "': ";
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) out.push_back(who + what);
    };
    // The size test comes first, so a list that is too short counts as missing and is not read
    // past its end.
    auto holds = [](const std::vector<engine::ObjectHandle>& list, int k) {
        return k < static_cast<int>(list.size()) && list[k].Valid();
    };
    need(!duke.postions.empty(), "postions is empty (element 0 is the home point)");
    for (int k = 0; k <= 3; ++k)
        need(holds(duke.Bullets, k), "Bullets[" + std::to_string(k) + "] is missing");
    // Each fight needs only its own stretch of the shared Phrases list.
    const int first = duke.IsInvinciblePhase ? 0 : 8;
    const int last = duke.IsInvinciblePhase ? 7 : 12;
    for (int k = first; k <= last; ++k)
        need(holds(duke.Phrases, k), "Phrases[" + std::to_string(k) + "] is missing");
    need(duke.CutsceneObj.Valid(), "CutsceneObj is required");
    if (duke.IsInvinciblePhase) {
        need(duke.GodAnimator.Valid(), "GodAnimator is required in the invincible fight");
        need(duke.SpellsToHide.Valid(), "SpellsToHide is required in the invincible fight");
        need(duke.ControlsToHide.Valid(), "ControlsToHide is required in the invincible fight");
        need(duke.Lifes >= 2, "the invincible fight needs Lifes of 2 or more");
    } else if (!duke.BossModeFlag) {
        need(!duke.TileMapSolid.empty(), "Spare hides TileMapSolid[0]: the list is empty");
    }
    // Tracks count from 0: a bank of 16 passes for 9 and fails for 16.
    for (int track : {9, 16})
        need(track < musicTracks,
             "music " + std::to_string(track) + " (the Duke's end music) is not in the bank");
}
