#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec3 u_outlineColor;
uniform float u_radius;
uniform float u_threshold;

// A transparent point next to enough opaque ones is drawn in the outline colour.
void main() {
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    float around = texture2D(CC_Texture0, v_texCoord + vec2(u_radius, 0.0)).a
                 + texture2D(CC_Texture0, v_texCoord - vec2(u_radius, 0.0)).a
                 + texture2D(CC_Texture0, v_texCoord + vec2(0.0, u_radius)).a
                 + texture2D(CC_Texture0, v_texCoord - vec2(0.0, u_radius)).a;
    if (colour.a < 0.5 && around >= u_threshold) {
        gl_FragColor = vec4(u_outlineColor, 1.0) * v_fragmentColor;
    } else {
        gl_FragColor = colour * v_fragmentColor;
    }
}
