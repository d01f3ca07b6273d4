// EndGameManager: the parent object of a level end, the rows of numbered
// obstacles that close every runner level, and its highscore marker.
//
// Design note. The rows are generated at edit time (CreateLevelEnd, run by the
// level designer's tool, see docs/LEVEL_TOOLS.md) and saved with the level; at
// play time the manager only handles the marker. The marker's local Z is kept in
// the store under "HighscoreZPos" for all levels. It is handled at most once per
// run and only ever moves forward: a run that ends farther than the marker tweens
// it there over 0.4 s and stores the new place when the tween ends.
//
// Row arithmetic: row i has health H(i) = start + i x increase + i(i-1)/2 x
// increaseOfIncrease; every N-th row (N = bigObstacleAppearanceNumber, 0: never)
// is one big obstacle with extra health, the others three obstacles of template
// i mod 4; the prize stands 10 units behind the last row.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class EndGameManager final : public engine::Component {
    ENGINE_COMPONENT(EndGameManager)

  public:
    // Ordinary rows cycle through this many obstacle templates.
    static constexpr int kTemplateCycle = 4;
    // Distance of the prize behind the last row.
    static constexpr float kPrizeDistance = 10.0f;
    // Seconds of the marker's move.
    static constexpr float kHighscoreMoveDuration = 0.4f;

    // ==== Tuning fields ====
    std::vector<engine::Ref<engine::SceneObject>> obstacleTemplates;  // ordinary rows, i mod 4
    engine::Ref<engine::SceneObject> bigObstacleTemplate;             // big rows; may be absent
    engine::Ref<engine::SceneObject> bigPrizeTemplate;  // behind the last row; may be absent
    int32_t obstacleStartHealth = 0;                    // health of the first row
    int32_t obstacleHealthIncrease = 0;                 // added from row 0 to row 1
    int32_t obstacleHealthIncreaseOfIncrease = 0;       // growth of that increase per row
    int32_t bigObstacleExtraHealth = 0;                 // a big obstacle above its row
    float obstacleXAmount = 0.0f;                       // sideways spacing in a row
    float obstacleZAmount = 0.0f;                       // spacing between rows
    int32_t bigObstacleAppearanceNumber = 0;            // every N-th row is big; 0 never
    bool showBigPrize = false;                          // place the prize
    int32_t obstacleLength = 0;                         // number of rows
    bool useHighscorePost = false;                      // the marker is used
    engine::Ref<engine::SceneObject> highscoreSign;     // the marker, tagged "Highscore"
    engine::Ref<engine::TextMesh> highscoreText;        // the marker's distance text

    // Told of every object the generator places: the template and its copy.
    using SpawnListener =
        std::function<void(const engine::SceneObject& templ, engine::SceneObject& copy)>;

    // Fields of scene files, named as the members.
    static void describe(engine::FieldTable<EndGameManager>& f);

    // The edit-time generator: rebuilds the rows and the prize under this object.
    // Does nothing unless the world is in edit mode (the level designer's tool).
    void CreateLevelEnd();
    // The same, telling `onSpawned` of each placed copy (the tool writes them out);
    // false when nothing was generated (not in edit mode, or no obstacle templates).
    bool CreateLevelEnd(const SpawnListener& onSpawned);
    // The run ended at an end-of-level obstacle at world depth zPos.
    void SetHighscorePosition(float zPos);

    // The marker's stored local Z as last read or written.
    float HighscoreZ() const { return highscoreZ; }

  protected:
    void onFirstFrame() override;

  private:
    // Shows and places the marker from the store, or hides it when unused.
    void AssignHighscoreObject();
    // The marker's text: highscoreZ truncated, followed by "m".
    void SetHighscoreText();
    // Destroys every child but the first and the marker.
    void ResetObjectOnEditMode();
    // Instantiates the rows and the prize; false when the templates are missing.
    bool SpawnObstacles(const SpawnListener& onSpawned);
    // True when every ordinary row has its template; logs why not.
    bool HasObstacleTemplates();
    // Instantiates `templ` under this object at local (x, 0, z) and tells the listener.
    engine::SceneObject& Spawn(const engine::SceneObject& templ, float x, float z,
                               const SpawnListener& onSpawned);
    // Spawn, then gives the copy's obstacle `health`.
    void SpawnObstacle(const engine::SceneObject& templ, float x, float z, int health,
                       const SpawnListener& onSpawned);
    // Stores the marker's local Z once its tween has ended.
    void StoreHighscore();

    bool setHighscoreCalled = false;  // the marker was handled this run
    float highscoreZ = 0.0f;          // the marker's stored local Z
};

}  // namespace game
