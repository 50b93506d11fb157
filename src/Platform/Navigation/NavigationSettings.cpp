/*
 * Reads and writes a scene's navigation mesh settings, and checks their ranges after loading. A
 * bad value is reported through the visitor but stays in place; nothing is corrected here.
 */
#include "Platform/Navigation/NavigationSettings.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void NavigationSettings::Visit(FieldVisitor& v) {
    v("agentRadius", _settings.agentRadius);
    v("agentHeight", _settings.agentHeight);
    v("agentClimb", _settings.agentClimb);
    v("maxSlope", _settings.maxSlope);
    v("cellSize", _settings.cellSize);
    v("cellHeight", _settings.cellHeight);
    v("tileSize", _settings.tileSize);
    v("minRegionArea", _settings.minRegionArea);
    if (!v.loading()) return;
    // Written as "not above 0" rather than "at most 0" so that NaN, which fails both comparisons,
    // is reported as well.
    if (!(_settings.agentRadius > 0.f) || !(_settings.agentHeight > 0.f))
        v.Error("agentRadius and agentHeight must be above 0");
    if (_settings.agentClimb < 0.f) v.Error("agentClimb must not be negative");
    if (_settings.maxSlope < 0.f || _settings.maxSlope > 90.f)
        v.Error("maxSlope must be within 0..90 degrees");
    if (!(_settings.cellSize > 0.f) || !(_settings.cellHeight > 0.f))
        v.Error("cellSize and cellHeight must be above 0");
    if (_settings.tileSize < 16 || _settings.tileSize > 1024)
        v.Error("tileSize must be within 16..1024 voxels");
}

}  // namespace mg
