#pragma once
// A small track layout for tests that need one to break or to push to its limits.

// A desert loop of about 400 m that parses and generates.
inline const char* kSmallLoop = R"({
  "name": "small", "environment": "desert", "seed": 7, "laps": 2,
  "terrain": { "size": 256, "resolution": 65, "maxHeight": 40, "baseHeight": 6,
               "noise": { "amplitude": 2, "wavelength": 60, "octaves": 2 } },
  "dunes": { "amplitude": 1.5, "wavelength": 30, "direction": 10 },
  "rocks": { "count": 2, "minRadius": 5, "maxRadius": 8, "minHeight": 3, "maxHeight": 6 },
  "road": { "width": 10, "shoulder": 2, "bank": 10, "baseHeight": 9 },
  "points": [ { "x": 0, "z": -65, "h": 0 }, { "x": 46, "z": -46, "h": 1 }, { "x": 65, "z": 0, "h": 2 },
              { "x": 46, "z": 46, "h": 2 }, { "x": 0, "z": 65, "h": 1 }, { "x": -46, "z": 46, "h": 0 },
              { "x": -65, "z": 0, "h": 0 }, { "x": -46, "z": -46, "h": 0 } ],
  "jumps": [ { "at": 0.4, "rampLength": 12, "rampHeight": 1.5, "dropLength": 6, "dropDepth": 1,
               "landingLength": 15 } ],
  "waypoints": { "spacing": 12 },
  "checkpoints": { "count": 4 },
  "grid": { "firstRow": 6, "rowSpacing": 6, "lift": 0.5 },
  "powerUps": { "rows": [0.6], "perRow": 3, "lift": 1 },
  "props": { "spacing": 12, "fill": 0.5, "margin": 3, "band": 20, "kinds": { "cactus": 1, "rock": 1 },
             "fenceCornerRadius": 0 }
})";
