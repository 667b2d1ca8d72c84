import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The demonstrations window: the sidebar of sections and pages, the page host, and the bottom bar
// with previous, next and close. The window fills `sections` and hears clicks through the signals.
Rectangle {
    id: surface
    objectName: "Surface"
    property QtObject texts: null
    // [{ id, title, open, pages: [{ id, title, selected }] }]
    property var sections: []
    property bool canPrevious: false
    property bool canNext: false
    property string query: ""
    signal sectionClicked(string id)
    signal pageClicked(string id)
    signal moveClicked(int offset)
    signal closeClicked()
    signal searchEdited(string text)

    function t(key) { return texts ? texts.get(key) : key }

    width: 1040
    height: 740
    color: LessonKit.brush("ContentBrush")

    component SidebarRow: Controls.Button {
        id: row
        property bool marked: false
        property alias label: rowText.text
        property int weight: Font.Normal
        property bool arrow: false
        property bool open: false
        leftPadding: 9
        rightPadding: 9
        topPadding: 7
        bottomPadding: 7
        background: Rectangle {
            radius: 7
            color: row.marked ? LessonKit.brush("SelectedBrush") : "transparent"
        }
        contentItem: Row {
            spacing: 6
            Text {
                textFormat: Text.PlainText
                visible: row.arrow
                text: row.open ? "▾" : "▸"
                font.pixelSize: 11
                color: LessonKit.brush("HintBrush")
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                id: rowText
                width: row.availableWidth - (row.arrow ? 17 : 0)
                font.pixelSize: 13
                font.weight: row.weight
                color: LessonKit.brush("SidebarTextBrush")
                wrapMode: Text.Wrap
            }
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "Sidebar"
            Layout.preferredWidth: 240
            Layout.fillHeight: true
            color: LessonKit.brush("SidebarBrush")

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 14
                spacing: 0

                Text {
                    objectName: "DemoHeading"
                    textFormat: Text.PlainText
                    Layout.topMargin: 5
                    Layout.bottomMargin: 14
                    text: surface.t("demo.title")
                    font.pixelSize: 20
                    font.weight: 700
                    color: LessonKit.brush("HeadingBrush")
                }
                Rectangle {
                    objectName: "SearchField"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 14
                    implicitHeight: searchRow.implicitHeight
                    radius: 8
                    color: "#11FFFFFF"
                    RowLayout {
                        id: searchRow
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0
                        Image {
                            objectName: "SearchMark"
                            Layout.leftMargin: 8
                            Layout.alignment: Qt.AlignVCenter
                            source: "icons/search.svg"
                            sourceSize.width: 13
                            sourceSize.height: 13
                        }
                        TextField {
                            id: search
                            objectName: "demo.search"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            placeholderText: surface.t("demo.search")
                            placeholderTextColor: LessonKit.brush("HintBrush")
                            color: LessonKit.brush("SidebarTextBrush")
                            font.pixelSize: 13
                            background: null
                            onTextChanged: surface.searchEdited(text)
                        }
                        Controls.Button {
                            id: clear
                            objectName: "ClearSearch"
                            Layout.alignment: Qt.AlignVCenter
                            visible: surface.query !== ""
                            text: "✕"
                            font.pixelSize: 11
                            leftPadding: 6
                            rightPadding: 6
                            topPadding: 2
                            bottomPadding: 2
                            background: null
                            contentItem: Text {
                                text: clear.text
                                font: clear.font
                                color: LessonKit.brush("HintBrush")
                            }
                            Accessible.name: surface.t("demo.clearSearch")
                            Controls.ToolTip.text: surface.t("demo.clearSearch")
                            Controls.ToolTip.visible: hovered
                            onClicked: search.text = ""
                        }
                    }
                }
                Controls.ScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth
                    Column {
                        objectName: "SectionsStack"
                        width: parent.width
                        topPadding: 4
                        bottomPadding: 4
                        spacing: 13
                        Repeater {
                            model: surface.sections
                            Column {
                                required property var modelData
                                width: parent.width
                                SidebarRow {
                                    objectName: "demo.section." + modelData.id
                                    width: parent.width
                                    arrow: true
                                    open: modelData.open
                                    label: modelData.title
                                    weight: 700
                                    onClicked: surface.sectionClicked(modelData.id)
                                }
                                Column {
                                    visible: modelData.open
                                    width: parent.width
                                    topPadding: 5
                                    spacing: 3
                                    Repeater {
                                        model: modelData.pages
                                        SidebarRow {
                                            required property var modelData
                                            objectName: "demo.page." + modelData.id
                                            width: parent.width
                                            marked: modelData.selected
                                            label: modelData.title
                                            onClicked: surface.pageClicked(modelData.id)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: LessonKit.brush("SeparatorBrush")
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Controls.ScrollView {
                id: scroll
                objectName: "PageScroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                Item {
                    objectName: "PageHost"
                    width: scroll.availableWidth
                    implicitHeight: childrenRect.height
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: LessonKit.brush("SeparatorBrush")
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 18
                spacing: 0
                Button {
                    objectName: "PreviousButton"
                    text: surface.t("demo.previous")
                    enabled: surface.canPrevious
                    onClicked: surface.moveClicked(-1)
                }
                Button {
                    objectName: "NextButton"
                    Layout.leftMargin: 12
                    text: surface.t("demo.next")
                    enabled: surface.canNext
                    onClicked: surface.moveClicked(1)
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "CloseButton"
                    text: surface.t("demo.close")
                    onClicked: surface.closeClicked()
                }
            }
        }
    }
}
