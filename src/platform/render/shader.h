#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace portolan {

class Texture;

/// Which GPU program draws a material; each has its own GLSL in the GL backend.
enum class ShaderProgram { Lit, Unlit, Particle, Line, Text, Water, Sky, Error, Count };
enum class BlendMode { Opaque, Alpha, Additive };

/// A named property a shader offers, with its default value.
struct ShaderProperty {
    enum class Type { Float, Color, Vector, Texture };
    std::string name;
    int id = 0;
    Type type = Type::Float;
    float floatValue = 0;
    Color colorValue = Color::White();
    Vector4 vectorValue;
};

/// A built-in shader: program, blending, depth and the properties a material of it offers.
/// Names: "Portolan/Lit", "Portolan/Lit Transparent", "Portolan/Unlit", "Portolan/Unlit Transparent",
/// "Portolan/Additive", "Particles/Alpha Blended", "Particles/Additive", "Portolan/Line",
/// "Portolan/Text", "Portolan/Water", "Skybox/Procedural".
class Shader {
public:
    /// A built-in shader by name; an unknown name logs and returns the magenta error shader.
    static const Shader* Find(const std::string& name);
    static const Shader* Error();
    /// Stable small integer for a property name (interned on first use).
    static int PropertyToID(const std::string& name);
    static const std::string& PropertyName(int id);

    const std::string& name() const { return name_; }
    ShaderProgram program() const { return program_; }
    BlendMode blend() const { return blend_; }
    bool depthWrite() const { return depthWrite_; }
    bool cullBack() const { return cullBack_; }
    /// Render queue: < 2500 opaque (drawn first), >= 2500 transparent (sorted back to front).
    int renderQueue() const { return renderQueue_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(int id) const;

private:
    friend struct ShaderTable;
    std::string name_;
    ShaderProgram program_ = ShaderProgram::Error;
    BlendMode blend_ = BlendMode::Opaque;
    bool depthWrite_ = true;
    bool cullBack_ = true;
    int renderQueue_ = 2000;
    std::vector<ShaderProperty> properties_;
};

} // namespace portolan
