// Our own reader of text .x mesh files: frames, meshes, normals, texture coordinates, materials.
#include "d3dutil/x_file.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// Both encodings produce these kinds. TokOther covers punctuation and type keywords that the
// parser never interprets; TokError ends parsing wherever it appears.
enum TokenKind {
    TokEnd,
    TokError,
    TokName,
    TokString,
    TokNumber,
    TokOpen,
    TokClose,
    TokGuid,
    TokTemplate,
    TokOther
};

struct Token {
    TokenKind kind = TokEnd;
    std::string text; // names and strings
    double number = 0;
    bool integer = false; // written without fraction or exponent, or a binary integer
};

// Limits that keep a hostile file from costing more than a large honest one would.
constexpr int kMaxFrameDepth = 32;
// A face may have at most 1024 corners, and the flattened output at most 1 << 22 vertices and 1 <<
// 22 triangles.
constexpr uint32_t kMaxFaceCorners = 1024;
constexpr size_t kMaxVertices = 1u << 22;
constexpr size_t kMaxTriangles = 1u << 22;
// Longer number text fails before it is copied into the fixed buffer in LexText.
constexpr size_t kMaxNumberChars = 63;

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}
bool IsNameStart(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// Names may go on with digits, '-' and '.', though they cannot start with them.
bool IsNameChar(uint8_t c) {
    return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
}
bool IsNumberChar(uint8_t c) {
    // Signs and exponent letters are accepted anywhere in the run; strtod then decides whether the
    // whole run is one number.
    return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

uint32_t Read16(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}
uint32_t Read32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Turns either encoding into one stream of names, strings, numbers and braces. Separators
// (',' and ';') carry nothing once the reader knows the layout of each object, so they are dropped.
struct Lexer {
    const uint8_t* p = nullptr;
    const uint8_t* end = nullptr;
    bool binary = false;
    // Bytes per value in binary float lists: 4 or 8, as the file header says.
    size_t floatSize = 4;
    uint32_t listLeft = 0; // numbers still to hand out from a binary list
    bool listFloat = false;
    // One token of lookahead: Peek fills it, and the next call to Next hands it back instead of
    // lexing again.
    Token peeked;
    bool hasPeeked = false;

    Token Next() {
        if (hasPeeked) {
            hasPeeked = false;
            return peeked;
        }
        return binary ? LexBinary() : LexText();
    }

    const Token& Peek() {
        if (!hasPeeked) {
            peeked = Next();
            hasPeeked = true;
        }
        return peeked;
    }

    static Token Make(TokenKind kind) {
        Token t;
        t.kind = kind;
        return t;
    }

    Token LexText() {
        for (;;) {
            while (p < end &&
                   (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ',' || *p == ';'))
                ++p;
            if (p >= end) return Make(TokEnd);
            // '#' and '//' comments run to the end of the line, and the loop then skips any
            // separators after them.
            if (*p == '#' || (*p == '/' && p + 1 < end && p[1] == '/')) {
                while (p < end && *p != '\n')
                    ++p;
                continue;
            }
            break;
        }
        const uint8_t c = *p;
        if (c == '{') return ++p, Make(TokOpen);
        if (c == '}') return ++p, Make(TokClose);
        if (c == '"') {
            // Strings have no escapes. A string ends at the next quote, and a string with no
            // closing quote is an error.
            const uint8_t* q = (const uint8_t*)memchr(p + 1, '"', (size_t)(end - p - 1));
            if (!q) return Make(TokError);
            Token t = Make(TokString);
            t.text.assign((const char*)p + 1, (size_t)(q - p - 1));
            p = q + 1;
            return t;
        }
        if (c == '<') {
            const uint8_t* q = p + 1;
            // A GUID in angle brackets is skipped, not decoded. Hitting 64 bytes or the end of
            // input before '>' is an error.
            while (q < end && q - p < 64 && *q != '>')
                ++q;
            if (q >= end || *q != '>') return Make(TokError);
            p = q + 1;
            return Make(TokGuid);
        }
        // A lone dot is punctuation: the "[...]" of an open template declaration.
        if (IsDigit(c) || c == '-' || c == '+' || (c == '.' && p + 1 < end && IsDigit(p[1]))) {
            const uint8_t* q = p;
            while (q < end && IsNumberChar(*q))
                ++q;
            size_t len = (size_t)(q - p);
            if (len > kMaxNumberChars) return Make(TokError);
            char buf[kMaxNumberChars + 1];
            memcpy(buf, p, len);
            buf[len] = 0;
            char* stop = nullptr;
            double v = strtod(buf, &stop);
            // The whole run must parse. "1-2" lexes as one run, strtod stops after "1", and the
            // token is an error. A value that overflows, such as 1e999, also fails.
            if (stop != buf + len || !std::isfinite(v)) return Make(TokError);
            Token t = Make(TokNumber);
            t.number = v;
            // "3" counts as whole, but "3.0" and "3e0" do not. Counts and indices therefore must
            // be written without a fraction.
            t.integer = !strpbrk(buf, ".eE");
            p = q;
            return t;
        }
        if (IsNameStart(c)) {
            const uint8_t* q = p;
            while (q < end && IsNameChar(*q))
                ++q;
            Token t = Make(TokName);
            t.text.assign((const char*)p, (size_t)(q - p));
            p = q;
            if (t.text == "template") t.kind = TokTemplate;
            return t;
        }
        // These marks appear only inside template declarations, whose bodies File skips.
        if (c == '[' || c == ']' || c == '(' || c == ')' || c == '.') return ++p, Make(TokOther);
        return Make(TokError);
    }

    Token LexBinary() {
        if (listLeft > 0) {
            // The list's length was checked against the file when it started.
            --listLeft;
            Token t = Make(TokNumber);
            if (!listFloat) {
                // Integers in a list are read as unsigned 32-bit values, so they are always whole
                // and finite.
                t.number = Read32(p);
                t.integer = true;
                p += 4;
            } else if (floatSize == 4) {
                float f;
                memcpy(&f, p, 4);
                t.number = f;
                p += 4;
            } else {
                memcpy(&t.number, p, 8);
                p += 8;
            }
            // An infinite or NaN float in a list ends lexing with an error.
            if (!std::isfinite(t.number)) return Make(TokError);
            return t;
        }
        for (;;) {
            const size_t left = (size_t)(end - p);
            if (left == 0) return Make(TokEnd);
            if (left < 2) return Make(TokError);
            const uint32_t tok = Read16(p);
            p += 2;
            const size_t rest = left - 2;
            switch (tok) {
            case 1:   // name
            case 2: { // string
                if (rest < 4) return Make(TokError);
                const uint32_t len = Read32(p);
                p += 4;
                // The length is compared with the bytes left after it, so the text copy never
                // reads past the end.
                if (len > rest - 4) return Make(TokError);
                Token t = Make(tok == 1 ? TokName : TokString);
                t.text.assign((const char*)p, len);
                p += len;
                return t;
            }
            case 3: { // one integer
                if (rest < 4) return Make(TokError);
                Token t = Make(TokNumber);
                t.number = Read32(p);
                t.integer = true;
                p += 4;
                return t;
            }
            case 5: // GUID
                if (rest < 16) return Make(TokError);
                p += 16;
                return Make(TokGuid);
            case 6:   // integer list
            case 7: { // float list
                if (rest < 4) return Make(TokError);
                const uint32_t count = Read32(p);
                p += 4;
                const size_t itemSize = tok == 6 ? 4 : floatSize;
                // The check divides rather than multiplies, so count * itemSize cannot overflow.
                // An empty list yields no token, and lexing goes on.
                if (count > (rest - 4) / itemSize) return Make(TokError);
                if (count == 0) continue;
                listLeft = count;
                listFloat = tok == 7;
                // The recursive call hands out the first item of the list just started.
                return LexBinary();
            }
            case 0x0a: return Make(TokOpen);
            case 0x0b: return Make(TokClose);
            case 0x13: // comma
            case 0x14: // semicolon
                continue;
            case 0x1f: return Make(TokTemplate);
            default:
                // Punctuation and the type keywords of template declarations.
                if ((tok >= 0x0c && tok <= 0x12) || (tok >= 0x28 && tok <= 0x34))
                    return Make(TokOther);
                return Make(TokError);
            }
        }
    }
};

// Longest texture name kept. The loader skips every name longer than its path buffer, so a cut
// name behaves the same, and a material referenced many times stays cheap to copy.
constexpr size_t kMaxTextureNameChars = 1024;

// Some exporters double their backslashes: each pair becomes one, in one pass over the name.
std::string TextureName(const std::string& written) {
    std::string name;
    name.reserve(written.size() < kMaxTextureNameChars ? written.size() : kMaxTextureNameChars);
    // After a pair of backslashes the scan resumes past the pair, so two backslashes become one
    // and three become two. The output stops at kMaxTextureNameChars.
    for (size_t i = 0; i < written.size() && name.size() < kMaxTextureNameChars; ++i) {
        name += written[i];
        if (written[i] == '\\' && i + 1 < written.size() && written[i + 1] == '\\') ++i;
    }
    return name;
}

// One Mesh object as written, before flattening. corners and normalCorners both run in face order,
// so entry k of each belongs to the same face corner.
struct RawMesh {
    std::vector<D3DXVECTOR3> positions;
    std::vector<uint32_t> corners;   // position index of every face corner
    std::vector<uint32_t> faceSizes; // corners per face
    std::vector<D3DXVECTOR3> normals;
    std::vector<uint32_t> normalCorners; // normal index of every face corner, when normals exist
    std::vector<float> uvs;              // two per position, when present
    std::vector<uint32_t> faceMaterials; // one index per face, when a material list exists
    std::vector<XFileMaterial> materials;
};

struct Parser {
    Lexer lex;
    // The shared output: every Mesh appends to it, and every Frame transforms what was appended
    // while it was open.
    XFileMesh* out = nullptr;
    // The file's length in bytes also serves as the upper bound for every count.
    size_t fileSize = 0;
    int frameDepth = 0;
    // Top-level materials by name, for references inside material lists. A later material of the
    // same name replaces the earlier one.
    std::unordered_map<std::string, XFileMaterial> namedMaterials;
    // Materials are the one thing a few bytes of file can multiply: "{ Name }" copies a whole
    // top-level material. Honest files stay far below this share of memory per byte of file.
    size_t materialBytesLeft = 0;

    bool ChargeMaterial(const XFileMaterial& m) {
        // The cost is the struct plus its name's characters, charged for each parsed material and
        // for each reference that copies one.
        const size_t cost = sizeof m + m.textureName.size();
        if (cost > materialBytesLeft) return false;
        materialBytesLeft -= cost;
        return true;
    }

    bool Number(float* v) {
        Token t = lex.Next();
        if (t.kind != TokNumber) return false;
        *v = (float)t.number;
        // A double that does not fit a float becomes infinite here and is refused.
        return std::isfinite(*v);
    }

    // A count or an index: a whole number no larger than limit.
    bool Whole(uint32_t* n, size_t limit) {
        Token t = lex.Next();
        // With fileSize as the limit, a count larger than the file's length in bytes fails at
        // once, since the file could never supply that many values.
        if (t.kind != TokNumber || !t.integer || t.number < 0 || t.number > (double)limit)
            return false;
        *n = (uint32_t)t.number;
        return true;
    }

    // When count is 0 no index is valid, so any face of a mesh without positions fails.
    bool Index(uint32_t* i, uint32_t count) { return count > 0 && Whole(i, count - 1); }

    bool Vector(D3DXVECTOR3* v) { return Number(&v->x) && Number(&v->y) && Number(&v->z); }

    bool Expect(TokenKind kind) { return lex.Next().kind == kind; }

    // After an object's type name: an optional name, the opening brace, an optional GUID.
    bool Header(std::string* name) {
        Token t = lex.Next();
        if (t.kind == TokName) {
            if (name) *name = t.text;
            t = lex.Next();
        }
        if (t.kind != TokOpen) return false;
        // Peek is used so that a body without a GUID keeps its first token.
        if (lex.Peek().kind == TokGuid) lex.Next();
        return true;
    }

    // After an opening brace: everything up to and including its closing brace.
    bool SkipBody() {
        // Counts nesting depth. Reaching the end of input or a lexer error inside the body fails
        // rather than looping.
        int open = 1;
        while (open > 0) {
            Token t = lex.Next();
            if (t.kind == TokEnd || t.kind == TokError) return false;
            if (t.kind == TokOpen) ++open;
            if (t.kind == TokClose) --open;
        }
        return true;
    }

    bool SkipObject() { return Header(nullptr) && SkipBody(); }

    bool File() {
        for (;;) {
            Token t = lex.Next();
            switch (t.kind) {
            case TokEnd: return true;
            case TokTemplate:
                // Templates only declare layouts; the parser already knows the layouts it reads,
                // so each body is skipped.
                if (!Expect(TokName) || !Expect(TokOpen) || !SkipBody()) return false;
                break;
            case TokName:
                if (t.text == "Frame") {
                    if (!Header(nullptr) || !Frame()) return false;
                } else if (t.text == "Mesh") {
                    if (!Header(nullptr) || !Mesh()) return false;
                } else if (t.text == "Material") {
                    std::string name;
                    XFileMaterial m;
                    if (!Header(&name) || !Material(&m) || !ChargeMaterial(m)) return false;
                    namedMaterials[name] = m;
                } else if (!SkipObject()) {
                    return false;
                }
                break;
            // Any other token at the top level, including a stray brace, fails the file.
            default: return false;
            }
        }
    }

    // Frames place their meshes: when a frame closes, everything read inside it (nested frames
    // already placed by their own matrices) is moved by the frame's matrix.
    bool Frame() {
        if (++frameDepth > kMaxFrameDepth) return false;
        // Only vertices appended from here on belong to this frame.
        const size_t first = out->vertices.size();
        D3DXMATRIX local;
        // A frame without a FrameTransformMatrix leaves its vertices where they are.
        D3DXMatrixIdentity(&local);
        for (;;) {
            Token t = lex.Next();
            if (t.kind == TokClose) break;
            if (t.kind == TokOpen) { // a reference to an object defined elsewhere
                if (!SkipBody()) return false;
                continue;
            }
            if (t.kind != TokName) return false;
            if (t.text == "FrameTransformMatrix") {
                if (!Header(nullptr)) return false;
                // The 16 numbers fill the matrix row by row, as row-vector matrices are stored.
                for (int i = 0; i < 16; ++i)
                    if (!Number(&local.m[i / 4][i % 4])) return false;
                if (!Expect(TokClose)) return false;
            } else if (t.text == "Frame") {
                if (!Header(nullptr) || !Frame()) return false;
            } else if (t.text == "Mesh") {
                if (!Header(nullptr) || !Mesh()) return false;
            } else if (!SkipObject()) {
                return false;
            }
        }
        // Transforming at close composes child then parent. A vertex in a nested frame is moved by
        // the inner matrix first and then by this one, as v · Inner · Outer.
        for (size_t i = first; i < out->vertices.size(); ++i) {
            MeshVertex& v = out->vertices[i];
            D3DXVECTOR3 p = v.position, n = v.normal;
            // The position is taken as (x, y, z, 1) with no divide by w, so the matrix's fourth
            // column plays no part.
            v.position.x =
                p.x * local.m[0][0] + p.y * local.m[1][0] + p.z * local.m[2][0] + local.m[3][0];
            v.position.y =
                p.x * local.m[0][1] + p.y * local.m[1][1] + p.z * local.m[2][1] + local.m[3][1];
            v.position.z =
                p.x * local.m[0][2] + p.y * local.m[1][2] + p.z * local.m[2][2] + local.m[3][2];
            D3DXVec3TransformNormal(&n, &n, &local);
            // Normals are renormalised because a scaling matrix changes their length; a zero
            // normal stays zero.
            D3DXVec3Normalize(&v.normal, &n);
        }
        --frameDepth;
        return true;
    }

    bool Material(XFileMaterial* m) {
        // Ambient stays zero; the alphas of specular and emissive are set to 1 further down.
        memset(&m->material, 0, sizeof m->material);
        D3DMATERIAL9& d = m->material;
        // The file's field order: diffuse RGBA, power, specular RGB, emissive RGB.
        if (!Number(&d.Diffuse.r) || !Number(&d.Diffuse.g) || !Number(&d.Diffuse.b) ||
            !Number(&d.Diffuse.a) || !Number(&d.Power) || !Number(&d.Specular.r) ||
            !Number(&d.Specular.g) || !Number(&d.Specular.b) || !Number(&d.Emissive.r) ||
            !Number(&d.Emissive.g) || !Number(&d.Emissive.b))
            return false;
        d.Specular.a = d.Emissive.a = 1.0f;
        m->textureName.clear();
        bool named = false;
        for (;;) {
            Token t = lex.Next();
            if (t.kind == TokClose) return true;
            if (t.kind == TokOpen) {
                if (!SkipBody()) return false;
                continue;
            }
            if (t.kind != TokName) return false;
            if (t.text == "TextureFilename" || t.text == "TextureFileName") {
                if (!Header(nullptr)) return false;
                Token s = lex.Next();
                if (s.kind != TokString || !Expect(TokClose)) return false;
                // Only the first texture name is kept; later ones are read and dropped.
                if (!named) {
                    m->textureName = TextureName(s.text);
                    named = true;
                }
            } else if (!SkipObject()) {
                return false;
            }
        }
    }

    bool MeshNormals(RawMesh* mesh) {
        uint32_t count, faces;
        mesh->normals.clear();
        mesh->normalCorners.clear();
        if (!Whole(&count, fileSize)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            D3DXVECTOR3 n;
            if (!Vector(&n)) return false;
            mesh->normals.push_back(n);
        }
        // The face count and each face's corner count must match the mesh, so normalCorners lines
        // up one to one with corners.
        if (!Whole(&faces, fileSize) || faces != mesh->faceSizes.size()) return false;
        for (uint32_t f = 0; f < faces; ++f) {
            uint32_t size, index;
            if (!Whole(&size, kMaxFaceCorners) || size != mesh->faceSizes[f]) return false;
            for (uint32_t c = 0; c < size; ++c) {
                if (!Index(&index, count)) return false;
                mesh->normalCorners.push_back(index);
            }
        }
        return Expect(TokClose);
    }

    bool MeshTextureCoords(RawMesh* mesh) {
        uint32_t count;
        mesh->uvs.clear();
        // There must be exactly one (u, v) pair per position.
        if (!Whole(&count, fileSize) || count != mesh->positions.size()) return false;
        for (uint32_t i = 0; i < 2 * count; ++i) {
            float f;
            if (!Number(&f)) return false;
            mesh->uvs.push_back(f);
        }
        return Expect(TokClose);
    }

    bool MeshMaterialList(RawMesh* mesh) {
        uint32_t count, indexCount, index;
        mesh->faceMaterials.clear();
        mesh->materials.clear();
        // The first number is the material count; the face index count may not exceed the mesh's
        // faces.
        if (!Whole(&count, fileSize) || !Whole(&indexCount, mesh->faceSizes.size())) return false;
        for (uint32_t i = 0; i < indexCount; ++i) {
            if (!Index(&index, count)) return false;
            mesh->faceMaterials.push_back(index);
        }
        // Faces past the end of the list keep the last material given.
        while (count > 0 && mesh->faceMaterials.size() < mesh->faceSizes.size())
            mesh->faceMaterials.push_back(mesh->faceMaterials.empty() ? 0
                                                                      : mesh->faceMaterials.back());
        for (;;) {
            Token t = lex.Next();
            if (t.kind == TokClose) break;
            if (t.kind == TokOpen) { // { NameOfATopLevelMaterial }
                Token name = lex.Next();
                if (name.kind != TokName || !Expect(TokClose)) return false;
                auto found = namedMaterials.find(name.text);
                // A reference is charged as a fresh copy, since the whole material is copied into
                // this mesh.
                if (found == namedMaterials.end() || !ChargeMaterial(found->second)) return false;
                mesh->materials.push_back(found->second);
                continue;
            }
            if (t.kind != TokName) return false;
            if (t.text == "Material") {
                XFileMaterial m;
                if (!Header(nullptr) || !Material(&m) || !ChargeMaterial(m)) return false;
                mesh->materials.push_back(m);
            } else if (!SkipObject()) {
                return false;
            }
        }
        // The number of materials given must equal the declared count.
        return mesh->materials.size() == count;
    }

    bool Mesh() {
        RawMesh mesh;
        uint32_t count, faces;
        if (!Whole(&count, fileSize)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            D3DXVECTOR3 v;
            if (!Vector(&v)) return false;
            mesh.positions.push_back(v);
        }
        if (!Whole(&faces, fileSize)) return false;
        for (uint32_t f = 0; f < faces; ++f) {
            uint32_t size, index;
            if (!Whole(&size, kMaxFaceCorners)) return false;
            for (uint32_t c = 0; c < size; ++c) {
                if (!Index(&index, count)) return false;
                mesh.corners.push_back(index);
            }
            mesh.faceSizes.push_back(size);
        }
        bool hasNormals = false, hasUvs = false, hasMaterials = false;
        for (;;) {
            Token t = lex.Next();
            if (t.kind == TokClose) break;
            if (t.kind == TokOpen) {
                if (!SkipBody()) return false;
                continue;
            }
            if (t.kind != TokName) return false;
            bool ok;
            if (t.text == "MeshNormals") {
                ok = Header(nullptr) && MeshNormals(&mesh);
                hasNormals = true;
            } else if (t.text == "MeshTextureCoords") {
                ok = Header(nullptr) && MeshTextureCoords(&mesh);
                hasUvs = true;
            } else if (t.text == "MeshMaterialList") {
                ok = Header(nullptr) && MeshMaterialList(&mesh);
                hasMaterials = true;
            } else {
                ok = SkipObject();
            }
            if (!ok) return false;
        }
        // A material list with no materials counts as none, so the mesh gets the white default.
        return Flatten(mesh, hasNormals, hasUvs, hasMaterials && !mesh.materials.empty());
    }

    // One vertex per distinct (position, normal) pair; polygons become fans.
    bool Flatten(const RawMesh& mesh, bool hasNormals, bool hasUvs, bool hasMaterials) {
        // Each mesh's material indices are offset by the materials already in the output. After a
        // mesh with 3 materials, the next mesh's material 0 becomes 3.
        const uint32_t materialBase = (uint32_t)out->materials.size();
        if (hasMaterials) {
            out->materials.insert(out->materials.end(), mesh.materials.begin(),
                                  mesh.materials.end());
        } else {
            // The default: white diffuse, alphas of 1, and everything else zero.
            XFileMaterial white = {};
            white.material.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
            white.material.Specular.a = white.material.Emissive.a = 1;
            out->materials.push_back(white);
        }
        std::unordered_map<uint64_t, uint32_t> made;
        std::vector<uint32_t> face;
        size_t corner = 0;
        for (size_t f = 0; f < mesh.faceSizes.size(); ++f) {
            const uint32_t size = mesh.faceSizes[f];
            face.clear();
            for (uint32_t c = 0; c < size; ++c, ++corner) {
                const uint32_t pos = mesh.corners[corner];
                const uint32_t nrm = hasNormals ? mesh.normalCorners[corner] : 0;
                // The position index goes in the high half and the normal index in the low half.
                // Without normals, every corner of a position shares one vertex.
                const uint64_t key = ((uint64_t)pos << 32) | nrm;
                // try_emplace offers the next vertex number, and only a new pair appends a vertex.
                auto [it, added] = made.try_emplace(key, (uint32_t)out->vertices.size());
                if (added) {
                    if (out->vertices.size() >= kMaxVertices) return false;
                    MeshVertex v = {};
                    v.position = mesh.positions[pos];
                    if (hasNormals) v.normal = mesh.normals[nrm];
                    // Texture coordinates are indexed by position, not by corner.
                    if (hasUvs) v.u = mesh.uvs[2 * pos], v.v = mesh.uvs[2 * pos + 1];
                    out->vertices.push_back(v);
                }
                face.push_back(it->second);
            }
            const uint32_t material = materialBase + (hasMaterials ? mesh.faceMaterials[f] : 0);
            // Polygons become fans: corners a, b, c, d give triangles (a, b, c) and (a, c, d). A
            // face of fewer than three corners makes no triangle but still uses up its corners.
            for (uint32_t c = 1; c + 1 < size; ++c) {
                if (out->faceMaterials.size() >= kMaxTriangles) return false;
                out->indices.insert(out->indices.end(), {face[0], face[c], face[c + 1]});
                out->faceMaterials.push_back(material);
            }
        }
        return true;
    }
};

// Reads each vertex as eight consecutive floats (position, normal, u, v), following the 32-byte
// layout. A frame matrix can push finite input past float range, so the finished mesh is checked.
bool AllFinite(const XFileMesh& mesh) {
    for (const MeshVertex& v : mesh.vertices) {
        const float* f = &v.position.x;
        for (int i = 0; i < 8; ++i)
            if (!std::isfinite(f[i])) return false;
    }
    return true;
}

} // namespace

bool ParseXFile(const uint8_t* data, size_t size, XFileMesh* out) {
    *out = XFileMesh{};
    // "xof 0303txt 0032": magic, version, encoding, float width.
    if (!data || size < 16 || size > kMaxXFileBytes || memcmp(data, "xof ", 4) != 0) return false;
    // The four version digits must be digits but are not otherwise used.
    for (int i = 4; i < 8; ++i)
        if (!IsDigit(data[i])) return false;
    Parser parser;
    if (memcmp(data + 8, "txt ", 4) == 0)
        parser.lex.binary = false;
    else if (memcmp(data + 8, "bin ", 4) == 0)
        parser.lex.binary = true;
    else
        return false; // compressed and unknown encodings
    if (memcmp(data + 12, "0032", 4) == 0)
        parser.lex.floatSize = 4;
    else if (memcmp(data + 12, "0064", 4) == 0)
        parser.lex.floatSize = 8;
    else
        return false;
    parser.lex.p = data + 16;
    parser.lex.end = data + size;
    parser.out = out;
    parser.fileSize = size;
    // A 10 KB file may spend 80 KB plus 1 MiB on material copies.
    parser.materialBytesLeft = 8 * size + (1u << 20);
    // Any failure clears the partial mesh, so the caller never sees half a file.
    if (!parser.File() || !AllFinite(*out)) {
        *out = XFileMesh{};
        return false;
    }
    return true;
}
