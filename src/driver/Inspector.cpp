/*
 * Answers questions about a running world for scripts and dumps, turning each answer into a
 * Reading. read() picks the source by the target's kind: an object's property by way of find(), a
 * game field, a stored preference, the scene index, a count or the log. What cannot be answered,
 * such as the size of an object that has none, comes back as an unresolved Reading rather than an
 * error. Nothing here changes the world.
 */
#include "driver/Inspector.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace driver {

namespace {

using engine::Object;

/// Active children are found before inactive ones, as at the top of the scene.
Object* childNamed(const Object& parent, const std::string& name) {
    // Holds the first inactive match as a fallback while the search goes on for an active one.
    Object* inactive = nullptr;
    for (Object* child : parent.children()) {
        // Dead children can still be in the list, so they are passed over before names are
        // compared.
        if (!child->alive() || child->name() != name) continue;
        if (child->activeInHierarchy()) return child;
        if (!inactive) inactive = child;
    }
    return inactive;
}

/// The colour a player sees: the sprite's, else the image's, else the label's.
std::optional<engine::Color> colourOf(const Object& o) {
    if (const auto* s = o.getComponent<engine::SpriteRenderer>()) return s->color();
    if (const auto* i = o.getComponent<engine::Image>()) return i->color();
    if (const auto* t = o.getComponent<engine::Text>()) return t->color();
    return std::nullopt;
}

// Labels have no size here, so w and h of an object with only a Text read as unresolved, though
// its colour can be read.
std::optional<engine::Vec2> sizeOf(const Object& o) {
    if (const auto* s = o.getComponent<engine::SpriteRenderer>()) return s->size();
    if (const auto* i = o.getComponent<engine::Image>()) return i->size();
    return std::nullopt;
}

/// A button's caption lives on its child 0, so `text` reads through the button.
const engine::Text* textOf(const Object& o) {
    if (const auto* t = o.getComponent<engine::Text>()) return t;
    // The caption is read even when child 0 is inactive; it only has to be alive.
    if (const Object* first = o.child(0); first && first->alive()) return first->getComponent<engine::Text>();
    return nullptr;
}

// The member pointer selects the channel, so one helper serves r, g, b and a; sizePart does the
// same for width and height.
Reading colourPart(const Object& o, float engine::Color::*part) {
    const auto c = colourOf(o);
    return c ? Reading::real((*c).*part) : Reading();
}

Reading sizePart(const Object& o, float engine::Vec2::*part) {
    const auto s = sizeOf(o);
    return s ? Reading::real((*s).*part) : Reading();
}

}  // namespace

Object* Inspector::find(const ObjectPath& path) const {
    if (path.steps.empty()) return nullptr;
    // The first step goes by name alone, over the whole world; an index on it is not looked at.
    Object* o = world_.findAny(path.steps.front().name);
    for (std::size_t i = 1; o && i < path.steps.size(); ++i) {
        const PathStep& step = path.steps[i];
        // An index of 0 or more picks a child by position, and a negative one means the step goes
        // by name. A path of Panel, index 2, Label takes Panel's child 2 and then looks for Label
        // among that child's children.
        o = step.index >= 0 ? o->child(step.index) : childNamed(*o, step.name);
        // A dead object counts as not found, which also ends the loop.
        if (o && !o->alive()) o = nullptr;
    }
    return o;
}

Reading Inspector::read(const Target& target) const {
    switch (target.kind) {
        case Target::Kind::Property:
            return property(find(target.object), target.prop);
        case Target::Kind::Field: {
            // An unknown field name gives an unresolved Reading, which fails every comparison,
            // "!=" included.
            const engine::FieldPtr* field = engine::Fields::find(target.key);
            return field ? Inspector::field(*field) : Reading();
        }
        case Target::Kind::Pref:
            // A missing key reads as the word "absent" and not as 0, so a script can tell it from
            // a stored 0. Against a number, "!=" then holds and the ordering operators do not.
            if (!world_.prefs().hasKey(target.key)) return Reading::text("absent");
            return Reading::integer(world_.prefs().getInt(target.key));
        case Target::Kind::Scene:
            return Reading::integer(world_.sceneIndex());
        case Target::Kind::CountTag:
        case Target::Kind::CountName:
        case Target::Kind::CountSprite:
            return Reading::integer(count(target));
        case Target::Kind::Log:
            return Reading::integer(world_.log().count(target.key));
    }
    return {};
}

// Counts objects that are active in the hierarchy and match the key exactly. No match gives 0,
// which is a resolved number and can be compared.
int Inspector::count(const Target& target) const {
    int n = 0;
    world_.visit([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        bool match = false;
        if (target.kind == Target::Kind::CountTag) {
            match = o.tag() == target.key;
        } else if (target.kind == Target::Kind::CountName) {
            match = o.name() == target.key;
        } else if (const auto* s = o.getComponent<engine::SpriteRenderer>()) {
            // An object with a SpriteRenderer is judged by that alone; its Image, if it has one
            // too, is not consulted.
            match = s->sprite() == target.key;
        } else if (const auto* i = o.getComponent<engine::Image>()) {
            match = i->sprite() == target.key;
        }
        if (match) ++n;
    });
    return n;
}

// Properties that need a component read as unresolved when the object lacks it: fill needs an
// Image, sort a SpriteRenderer, interactable and enabled a Button.
Reading Inspector::property(const Object* object, Prop prop) {
    // Only "exists" has an answer for a null or dead object. Any other property stays unresolved,
    // so a check such as "active == false" fails on a missing object instead of passing.
    if (!object || !object->alive()) return prop == Prop::Exists ? Reading::boolean(false) : Reading();
    const Object& o = *object;
    const auto* sprite = o.getComponent<engine::SpriteRenderer>();
    const auto* image = o.getComponent<engine::Image>();
    const auto* button = o.getComponent<engine::Button>();
    switch (prop) {
        case Prop::Exists:
            return Reading::boolean(true);
        case Prop::Active:
            return Reading::boolean(o.activeInHierarchy());
        case Prop::Tag:
            return Reading::text(o.tag());
        case Prop::Name:
            return Reading::text(o.name());
        case Prop::X:
            return Reading::real(o.position().x);
        case Prop::Y:
            return Reading::real(o.position().y);
        case Prop::Z:
            return Reading::real(o.position().z);
        case Prop::LocalX:
            return Reading::real(o.localPosition().x);
        case Prop::LocalY:
            return Reading::real(o.localPosition().y);
        case Prop::LocalZ:
            return Reading::real(o.localPosition().z);
        case Prop::R:
            return colourPart(o, &engine::Color::r);
        case Prop::G:
            return colourPart(o, &engine::Color::g);
        case Prop::B:
            return colourPart(o, &engine::Color::b);
        case Prop::A:
            return colourPart(o, &engine::Color::a);
        case Prop::Text: {
            const engine::Text* text = textOf(o);
            return text ? Reading::text(text->text()) : Reading();
        }
        case Prop::Sprite:
            // The SpriteRenderer wins over the Image, in the same order as for colour and size.
            if (sprite) return Reading::text(sprite->sprite());
            return image ? Reading::text(image->sprite()) : Reading();
        case Prop::W:
            return sizePart(o, &engine::Vec2::x);
        case Prop::H:
            return sizePart(o, &engine::Vec2::y);
        case Prop::Fill:
            return image ? Reading::real(image->fillAmount()) : Reading();
        case Prop::Interactable:
            return button ? Reading::boolean(button->interactable()) : Reading();
        case Prop::Enabled:
            return button ? Reading::boolean(button->enabled()) : Reading();
        case Prop::Sort:
            return sprite ? Reading::integer(sprite->sortingOrder()) : Reading();
        case Prop::Children:
            return Reading::integer(o.childCount());
        case Prop::Parent:
            // An object at the top of the scene gives empty text, which is still a resolved value.
            return Reading::text(o.parent() ? o.parent()->name() : "");
    }
    return {};
}

// Reads through the stored pointer at the moment of the call, so the result is the field's current
// value. Each type that FieldPtr can hold needs an overload in Read, or std::visit does not
// compile.
Reading Inspector::field(const engine::FieldPtr& field) {
    struct Read {
        Reading operator()(int* v) const { return Reading::integer(*v); }
        Reading operator()(float* v) const { return Reading::real(*v); }
        Reading operator()(bool* v) const { return Reading::boolean(*v); }
        Reading operator()(std::string* v) const { return Reading::text(*v); }
        Reading operator()(engine::Ref<Object>* v) const {
            // An object reference reads as the object's name, or as empty text when it points at
            // nothing.
            const Object* o = v->get();
            return Reading::text(o ? o->name() : "");
        }
    };
    return std::visit(Read{}, field);
}

// Uses the first of sprite, image and label that the object has, so a tap aims at the same part
// whose colour is reported.
engine::Vec2 Inspector::centre(const Object& o) {
    if (const auto* s = o.getComponent<engine::SpriteRenderer>()) return s->bounds().center();
    if (const auto* i = o.getComponent<engine::Image>()) return i->bounds().center();
    if (const auto* t = o.getComponent<engine::Text>()) return t->bounds().center();
    return o.position().xy();
}

std::string Inspector::pathOf(const Object& object) {
    std::string path = object.name();
    // Walks up and puts each parent in front: Label in Panel in Canvas grows from "Label" to
    // "Panel/Label" to "Canvas/Panel/Label".
    for (const Object* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace driver
