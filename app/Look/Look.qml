pragma Singleton
import QtQuick

// The program's dark look: colours, brushes, radii, paddings, font sizes, the brand mark's two
// outlines and the check box and toggle colours, under their resource keys. Colours are ARGB.
// Resources other than plain values (the panel gradient) are made when first read.
QtObject {
    id: look

    readonly property string transparent: "#00FFFFFF"

    // Every colour key: the program's own and the check box and toggle colours.
    readonly property var colors: Object.assign({}, look.ownColors, look.checkBoxColors, look.toggleSwitchColors)

    readonly property var ownColors: ({
        "SystemAccentColor": "#FF4897E2",
        "SystemAccentColorLight1": "#FF63A8E8",
        "SystemAccentColorLight2": "#FF7FB9EE",
        "SystemAccentColorLight3": "#FF9BCAF4",
        "SystemAccentColorDark1": "#FF3A7CBE",
        "SystemAccentColorDark2": "#FF2C619A",
        "SystemAccentColorDark3": "#FF1E4676",
        "PanelTopColor": "#FF183F62",
        "PanelBottomColor": "#FF214463",
        "SelectedColor": "#FF2458CA",
        "SelectionHoverColor": "#FF2D65D6",
        "SelectionPressedColor": "#FF1C469F",
        "SelectionDisabledColor": "#FF526379"
    })

    // Solid brushes are their colour; "PanelBrush" is a vertical gradient made on first read.
    readonly property var brushes: ({
        get PanelBrush() { return look.panelGradient(); },
        "PanelBorderBrush": "#FF4897E2",
        "SeparatorBrush": "#FF3B5B7A",
        "TitleBrush": "#FFEAEBED",
        "ItemBrush": "#FFDCE2E7",
        "CaptionBrush": "#FFC6CED5",
        "ShortcutBrush": "#FF9AA9B8",
        "VersionBrush": "#FF71879C",
        "DisabledBrush": "#FF56728B",
        "HoverBrush": "#334897E2",
        "LevelTrackBrush": "#FF25476A",
        "LevelFillBrush": "#FF4ADE80",
        "OkBackBrush": "#FF2A3A2E",
        "OkBrush": "#FFB8F2C8",
        "DangerBackBrush": "#FF3A2A2E",
        "DangerBrush": "#FFF2B8B8",
        "RecordingBrush": "#FFFF453A",
        "SidebarBrush": "#FF364855",
        "ContentBrush": "#FF24292C",
        "SidebarGlassBrush": "#E6364855",
        "ContentGlassBrush": "#EE24292C",
        "CardBrush": "#FF2B2F32",
        "TitleBarBrush": "#FF2B3033",
        "SelectedBrush": look.ownColors.SelectedColor,
        "SelectedTextBrush": "#FFFFFFFF",
        "SidebarTextBrush": "#FFE9ECEE",
        "HeadingBrush": "#FFDEDEDF",
        "HintBrush": "#FF9FA1A2"
    })

    readonly property var radii: ({ "PanelRadius": 12, "RowRadius": 6 })
    readonly property var paddings: ({ "PanelPadding": { "left": 14, "top": 12, "right": 14, "bottom": 12 } })
    readonly property var fontSizes: ({ "BrandSize": 26, "TaglineSize": 13, "ItemSize": 14, "CaptionSize": 12 })
    // The key caps' family: the first installed of the list.
    readonly property string keyCapFamily: "Cascadia Mono, Consolas, monospace"
    // The brand mark's outlines as SVG path data.
    readonly property var geometries: ({
        "MarkGeometry": "M 11.77,24.96 C 22.16,26.82 27.94,35.76 29.00,45.00 C 19.86,42.14 12.27,34.63 11.77,24.96 Z M 55.44,3.78 C 54.12,20.66 42.12,36.20 29.00,45.00 C 31.86,29.23 41.64,12.17 55.44,3.78 Z",
        "StemGeometry": "M 29,45 Q 31.9,61.9 41.3,76.2"
    })

    // The selection colours the check box and toggle states share.
    readonly property string selected: look.ownColors.SelectedColor
    readonly property string hover: look.ownColors.SelectionHoverColor
    readonly property string pressed: look.ownColors.SelectionPressedColor
    readonly property string disabled: look.ownColors.SelectionDisabledColor

    // "CheckBoxCheck" + part + state; null leaves the part's colour to the control's own look.
    readonly property var checkBoxColors: look.keyed("CheckBoxCheck", ["BackgroundFill", "BackgroundStroke", "GlyphForeground"], [
        ["Unchecked", look.transparent, "#FF7E90A3", look.transparent],
        ["UncheckedPointerOver", "#1A4897E2", "#FF668DBD", look.transparent],
        ["UncheckedPressed", "#2B4897E2", "#FF567DB1", look.transparent],
        ["UncheckedDisabled", look.transparent, "#FF78828D", look.transparent],
        ["Checked", look.selected, null, "#FFFFFFFF"],
        ["CheckedPointerOver", look.hover, look.hover, "#FFFFFFFF"],
        ["CheckedPressed", look.pressed, look.pressed, "#FFFFFFFF"],
        ["CheckedDisabled", look.disabled, look.disabled, "#FFE3E9F0"],
        ["Indeterminate", look.selected, look.selected, "#FFFFFFFF"],
        ["IndeterminatePointerOver", look.hover, look.hover, "#FFFFFFFF"],
        ["IndeterminatePressed", look.pressed, look.pressed, "#FFFFFFFF"],
        ["IndeterminateDisabled", look.disabled, look.disabled, "#FFE3E9F0"]
    ])
    // "ToggleSwitch" + part + state.
    readonly property var toggleSwitchColors: look.keyed("ToggleSwitch", ["Fill", "Stroke", "KnobFill"], [
        ["Off", look.transparent, "#FF7E90A3", "#FF7E90A3"],
        ["On", look.selected, look.selected, "#FFFFFFFF"],
        ["OffPointerOver", "#1A4897E2", "#FF668DBD", "#FF7E90A3"],
        ["OnPointerOver", look.hover, look.hover, "#FFFFFFFF"],
        ["OffPressed", "#2B4897E2", "#FF567DB1", "#FF7E90A3"],
        ["OnPressed", look.pressed, look.pressed, "#FFFFFFFF"],
        ["OffDisabled", look.transparent, "#FF78828D", "#FF78828D"],
        ["OnDisabled", look.disabled, look.disabled, "#FFE3E9F0"]
    ])

    // Resources made on first read, kept where reading them binds to nothing: a binding that
    // reads one does not run again when it is made.
    readonly property var made: ({})
    readonly property Component panelGradientMaker: Component {
        Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: look.ownColors.PanelTopColor }
            GradientStop { position: 1; color: look.ownColors.PanelBottomColor }
        }
    }

    function panelGradient() {
        if (look.made.panelGradient === undefined)
            look.made.panelGradient = look.panelGradientMaker.createObject(look);
        return look.made.panelGradient;
    }

    // Rows of [state, colour per part] as a map from prefix + part + state to colour.
    function keyed(prefix, parts, rows) {
        const made = {};
        for (const row of rows) {
            for (let i = 0; i < parts.length; ++i) {
                if (row[i + 1] !== null)
                    made[prefix + parts[i] + row[0]] = row[i + 1];
            }
        }
        return made;
    }
}
