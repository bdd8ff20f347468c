/*
 * Builds the prototype entity trees that a pool copies. Each factory creates a root, adds its
 * renderers and controllers, stores the child renderers in the controller that drives them, and
 * tags the root with its EntityType last. The name-based sprite lookups happen while building, so
 * the art must be registered before a factory runs. Blocks also share one static digit table,
 * which they hold by pointer.
 */
#include "scenes/Templates.h"
#include "assets/art/ArtNames.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "view/BlockCtrl.h"
#include "view/CoinCtrl.h"
#include "view/LineCtrl.h"
#include "view/NumberCtrl.h"
#include "view/NumberSpriteSource.h"
#include "view/PoolEntityCtrl.h"
#include "view/SortingLayer.h"

namespace {

// Faces and ring share the block layer; their order keeps the ring over the upper face and
// the upper face over the lower one.
constexpr int OrderBelow = 0, OrderAbove = 1, OrderRing = 2, OrderChainMark = 3;

// Does the sprite lookup once, at build time, and keeps only the result; the name itself is not
// stored in the renderer.
SpriteRenderer* AddSprite(Entity* e, const char* spriteName, int layer, int order) {
    auto* renderer = e->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprites::Get(spriteName);
    renderer->sortingLayer = layer;
    renderer->sortingOrder = order;
    return renderer;
}

void Tag(Entity* e, EntityType type) { e->AddComponent<PoolEntityCtrl>()->SetEntityType(type); }

}  // namespace

const NumberSpriteSource& Templates::DigitSource() {
    // Refilled on each call: the art (or a backend's glyphs) may have been registered since.
    static NumberSpriteSource table;
    // Assigning into the same static object keeps its address, so the NumberCtrl pointers handed
    // out by earlier Block() calls stay valid and see the refilled table.
    table = NumberSpriteSource::FromArt();
    return table;
}

Entity* Templates::Block() {
    Engine::BuildScope scope;
    Entity* root = Entity::Create("Block");
    SpriteRenderer* below = AddSprite(root, ArtNames::BlockBelow, SortingLayer::Block, OrderBelow);

    Entity* above = Entity::Create("Above", root);
    SpriteRenderer* aboveRenderer = AddSprite(above, ArtNames::BlockAboveOutline, SortingLayer::Block, OrderAbove);

    Entity* ring = Entity::Create("Ring", root);
    SpriteRenderer* ringRenderer = AddSprite(ring, ArtNames::BlockRing, SortingLayer::Block, OrderRing);
    // Ring and chain mark start hidden. Their renderers are still passed to BlockCtrl below, so it
    // reaches them through these pointers and needs no search by name.
    ring->SetActive(false);

    Entity* mark = Entity::Create("ChainMark", root);
    SpriteRenderer* markRenderer = AddSprite(mark, ArtNames::BlockChained, SortingLayer::Block, OrderChainMark);
    mark->SetActive(false);

    auto* number = root->AddComponent<NumberCtrl>();
    // The address of a function-local static, so it outlives the block and is not owned by it.
    number->source = &DigitSource();
    number->y = DigitRowY;
    number->offsetX = DigitRowOffsetX;
    number->ReserveDigits();

    auto* block = root->AddComponent<BlockCtrl>();
    block->spriteRendererAbove = aboveRenderer;
    block->spriteRendererBelow = below;
    block->spriteRendererCircle = ringRenderer;
    block->spriteRendererChainMark = markRenderer;
    block->numberCtrl = number;
    block->ringInside = ArtNames::BlockRingInside;
    Tag(root, EntityType::Block);
    return root;
}

Entity* Templates::Digit() {
    Engine::BuildScope scope;
    Entity* root = Entity::Create("Digit");
    // The string behind c_str() lasts until this statement ends, which covers the lookup inside
    // AddSprite.
    AddSprite(root, ArtNames::Digit('0').c_str(), SortingLayer::BlockDigit, 0);
    Tag(root, EntityType::Digit);
    return root;
}

Entity* Templates::Line() {
    Engine::BuildScope scope;
    Entity* root = Entity::Create("Line");
    auto* line = root->AddComponent<LineRenderer>();
    // Two points make one straight segment, and equal start and end widths keep it from tapering.
    line->SetPositionCount(2);
    line->startWidth = LineWidth;
    line->endWidth = LineWidth;
    line->sortingLayer = SortingLayer::BlockLine;
    root->AddComponent<LineCtrl>();
    Tag(root, EntityType::Line);
    return root;
}

Entity* Templates::Coin() {
    Engine::BuildScope scope;
    Entity* root = Entity::Create("Coin");
    AddSprite(root, ArtNames::Coin, SortingLayer::BlockCoin, 0);
    root->AddComponent<CoinCtrl>();
    Tag(root, EntityType::Coin);
    return root;
}

Entity* Templates::CoinUI() {
    Engine::BuildScope scope;
    Entity* root = Entity::Create("CoinUI");
    auto* rect = root->AddComponent<RectTransform>();
    rect->sizeDelta = {CoinUISize, CoinUISize};
    auto* image = root->AddComponent<Image>();
    image->sprite = Sprites::Get(ArtNames::CoinUI);
    image->raycastTarget = false;   // a coin in flight must not swallow taps
    // The rect is square, so art of another shape is fitted inside it instead of being stretched.
    image->preserveAspect = true;
    Tag(root, EntityType::CoinUI);
    return root;
}
