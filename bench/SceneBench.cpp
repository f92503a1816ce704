// The frame of a busy screen: a thousand objects whose components update every frame.
#include <benchmark/benchmark.h>

#include "engine/host/FakeHost.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace {

class Spinner : public engine::Component {
protected:
    void Update() override {
        auto& transform = GetTransform();
        // Builds on the current rotation, so each update writes a new value instead of repeating
        // the last.
        transform.SetRotation(transform.Rotation() + 1);
    }
};

constexpr int OBJECTS = 1000;
// Includes the row object itself: 1000 / 20 gives 50 rows of one parent and 19 cells, 1000 objects
// below the root.
constexpr int OBJECTS_PER_ROW = 20;

void SceneOfAThousandObjects(benchmark::State& state) {
    engine::FakeHost host;
    engine::World world(host);
    engine::Object& root = engine::Object::Create("Root");
    for (int i = 0; i < OBJECTS / OBJECTS_PER_ROW; ++i) {
        engine::Object& row = engine::Object::Create("Row", &root);
        for (int j = 0; j < OBJECTS_PER_ROW - 1; ++j) {
            engine::Object& cell = engine::Object::Create("Cell", &row);
            // Even j from 0 to 18 gives 10 spinners a row, 500 in all.
            if (j % 2 == 0) {
                cell.AddComponent<Spinner>();
            }
        }
    }
    // Building the scene stays outside the timed loop.
    for (auto _ : state) {
        world.Step(1.0 / 60);
    }
}
BENCHMARK(SceneOfAThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
