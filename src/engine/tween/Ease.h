// Easing curves: u in [0, 1] -> eased progress. Out-quad is the tweens' default.
#pragma once

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine, InBack, OutBack, InOutBack, OutBounce, OutElastic
};

float Evaluate(Ease ease, float u);
