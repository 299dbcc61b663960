<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Vexlor</name>
    <message>
        <source>浮雕</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>灰色的浮雕，轮廓凸起</source>
        <translation>Grey relief with raised outlines</translation>
    </message>
    <message>
        <source>噪点</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>撒上随机的彩色噪点</source>
        <translation>Sprinkle random coloured noise</translation>
    </message>
    <message>
        <source>反片</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>颜色反转，像照片底片</source>
        <translation>Invert the colours, like a film negative</translation>
    </message>
    <message>
        <source>柔和</source>
        <translation>Soften</translation>
    </message>
    <message>
        <source>轻微模糊，画面更柔和</source>
        <translation>Blur slightly for a softer picture</translation>
    </message>
    <message>
        <source>锐化</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>加强边缘，画面更清晰</source>
        <translation>Strengthen the edges for a crisper picture</translation>
    </message>
    <message>
        <source>伪彩</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <source>按明暗涂上彩虹般的伪彩色</source>
        <translation>Paint rainbow colours by brightness</translation>
    </message>
    <message>
        <source>挤压</source>
        <translation>Pinch</translation>
    </message>
    <message>
        <source>中间向内收缩</source>
        <translation>Pull the middle inwards</translation>
    </message>
    <message>
        <source>冲击</source>
        <translation>Bulge</translation>
    </message>
    <message>
        <source>中间向外鼓起，像凸透镜</source>
        <translation>Push the middle outwards, like a lens</translation>
    </message>
    <message>
        <source>浴镜</source>
        <translation>Glass</translation>
    </message>
    <message>
        <source>竖直的棱纹，像隔着浴室玻璃</source>
        <translation>Vertical ribs, as through bathroom glass</translation>
    </message>
    <message>
        <source>滚筒</source>
        <translation>Swirl</translation>
    </message>
    <message>
        <source>一圈圈绕着中心转动</source>
        <translation>Turn rings about the centre</translation>
    </message>
    <message>
        <source>扭转</source>
        <translation>Polar</translation>
    </message>
    <message>
        <source>把圆周展开成直条（极坐标）</source>
        <translation>Unroll circles into straight bands (polar coordinates)</translation>
    </message>
    <message>
        <source>黑白</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>变成黑白（256 级灰度）</source>
        <translation>Black and white (256 grey levels)</translation>
    </message>
    <message>
        <source>镜像</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>左右镜像</source>
        <translation>Mirror left to right</translation>
    </message>
    <message>
        <source>翻转</source>
        <translation>Flip</translation>
    </message>
    <message>
        <source>上下翻转</source>
        <translation>Flip top to bottom</translation>
    </message>
    <message>
        <source>向左旋转</source>
        <translation>Rotate left</translation>
    </message>
    <message>
        <source>逆时针转 90 度</source>
        <translation>Turn 90° anticlockwise</translation>
    </message>
    <message>
        <source>向右旋转</source>
        <translation>Rotate right</translation>
    </message>
    <message>
        <source>顺时针转 90 度</source>
        <translation>Turn 90° clockwise</translation>
    </message>
    <message>
        <source>增加亮度</source>
        <translation>Brighter</translation>
    </message>
    <message>
        <source>亮度加 20</source>
        <translation>Brightness +20</translation>
    </message>
    <message>
        <source>降低亮度</source>
        <translation>Darker</translation>
    </message>
    <message>
        <source>亮度减 20</source>
        <translation>Brightness -20</translation>
    </message>
    <message>
        <source>增加对比度</source>
        <translation>Contrast +</translation>
    </message>
    <message>
        <source>对比度加 25%（亮度同时加 10）</source>
        <translation>Contrast +25% (and brightness +10)</translation>
    </message>
    <message>
        <source>降低对比度</source>
        <translation>Contrast -</translation>
    </message>
    <message>
        <source>对比度减 25%（亮度同时加 10）</source>
        <translation>Contrast -25% (and brightness +10)</translation>
    </message>
    <message>
        <source>边框一</source>
        <translation>Border 1</translation>
    </message>
    <message>
        <source>边框二</source>
        <translation>Border 2</translation>
    </message>
    <message>
        <source>边框三</source>
        <translation>Border 3</translation>
    </message>
    <message>
        <source>边框四</source>
        <translation>Border 4</translation>
    </message>
    <message>
        <source>边框五</source>
        <translation>Border 5</translation>
    </message>
    <message>
        <source>框饰1</source>
        <translation>Ornament 1</translation>
    </message>
    <message>
        <source>框饰2</source>
        <translation>Ornament 2</translation>
    </message>
    <message>
        <source>框饰3</source>
        <translation>Ornament 3</translation>
    </message>
    <message>
        <source>无装饰</source>
        <translation>No frame</translation>
    </message>
    <message>
        <source>自定义框饰</source>
        <translation>Custom frame</translation>
    </message>
    <message>
        <source>图片的长宽比过于悬殊，无法放进相框</source>
        <translation>The picture is too long and thin to fit the frame.</translation>
    </message>
    <message>
        <source>图像编辑区是空的,不能导出壁纸!</source>
        <translation>The editing area is empty: there is no wallpaper to export.</translation>
    </message>
    <message>
        <source>导出壁纸失败: %1</source>
        <translation>Could not export the wallpaper: %1</translation>
    </message>
    <message>
        <source>只能导出 JPG、BMP 或 PNG 格式的壁纸,请换一个文件名。</source>
        <translation>Wallpapers can only be exported as JPG, BMP or PNG. Please choose another file name.</translation>
    </message>
    <message>
        <source>没有可以导出的图像。</source>
        <translation>There is no picture to export.</translation>
    </message>
    <message>
        <source>找不到“%1”。</source>
        <translation>Cannot find “%1”.</translation>
    </message>
    <message>
        <source>无法读取文件夹“%1”。</source>
        <translation>Cannot read the folder “%1”.</translation>
    </message>
    <message>
        <source>无法读取“%1”。</source>
        <translation>Cannot read “%1”.</translation>
    </message>
    <message>
        <source>“%1”不是可以打开的图片(JPG、PNG、BMP、HEIC、AVIF 或 WebP 文件)。</source>
        <translation>“%1” is not a picture that can be opened (a JPG, PNG, BMP, HEIC, AVIF or WebP file).</translation>
    </message>
    <message>
        <source>没有写入这个位置的权限</source>
        <translation>no permission to write to this location</translation>
    </message>
    <message>
        <source>这个位置是只读的</source>
        <translation>this location is read-only</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>请输入一个整数。</source>
        <translation>Please enter a whole number.</translation>
    </message>
    <message>
        <source>还原(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>移动(&amp;M)</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>最小化(&amp;N)</source>
        <translation>Mi&amp;nimize</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>关于 霓影手机壁纸编辑器</source>
        <translation>About Vexlor</translation>
    </message>
    <message>
        <source>Vexlor 工作室  主页: www.vexlor.com</source>
        <translation>Vexlor Studio  Home page: www.vexlor.com</translation>
    </message>
    <message>
        <source>版权所有 2006-2024 Vexlor</source>
        <translation>Copyright 2006-2024 Vexlor</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>霓影手机壁纸编辑器</source>
        <translation>Vexlor</translation>
    </message>
    <message>
        <source>我想赞助</source>
        <translation>Sponsor us</translation>
    </message>
    <message>
        <source>添加文字</source>
        <translation>Add text</translation>
    </message>
    <message>
        <source> 鼠标左键拖动调整文字位置</source>
        <translation> Drag to move the text</translation>
    </message>
    <message>
        <source>文  字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>横排文字</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>竖排文字</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>字 体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>字 号</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>角 度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>颜 色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>镂 空</source>
        <translation>Hollow</translation>
    </message>
    <message>
        <source>填充颜色</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>斜 体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>删除线</source>
        <translation>Strikeout</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source> 透 明 </source>
        <translation> None </translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>宽和高都须是 1 到 %1 之间的整数（像素），请重新输入。</source>
        <translation>Width and height must each be a whole number from 1 to %1 (pixels). Please try again.</translation>
    </message>
    <message>
        <source>壁纸的宽度，1 到 %1 像素</source>
        <translation>Wallpaper width, 1 to %1 pixels</translation>
    </message>
    <message>
        <source>壁纸的高度，1 到 %1 像素</source>
        <translation>Wallpaper height, 1 to %1 pixels</translation>
    </message>
    <message>
        <source>用这个尺寸 (Enter)</source>
        <translation>Use this size (Enter)</translation>
    </message>
    <message>
        <source>尺寸不变 (Esc)</source>
        <translation>Keep the size (Esc)</translation>
    </message>
    <message>
        <source>其他屏幕尺寸</source>
        <translation>Other screen size</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>W</translation>
    </message>
    <message>
        <source>高</source>
        <translation>H</translation>
    </message>
    <message>
        <source>像素</source>
        <translation>px</translation>
    </message>
    <message>
        <source>宽和高各 1 到 16384 像素</source>
        <translation>Each side 1 to 16384 pixels</translation>
    </message>
    <message>
        <source>关于 Vexlor(&amp;A)...</source>
        <translation>&amp;About Vexlor...</translation>
    </message>
    <message>
        <source>无法打开图片：%1</source>
        <translation>Cannot open the picture: %1</translation>
    </message>
    <message>
        <source>当前图像已修改且尚未导出，确定要打开另一张图片吗？</source>
        <translation>The picture has changes that have not been exported. Open another picture anyway?</translation>
    </message>
    <message>
        <source>请选择文件夹(包括子文件夹)</source>
        <translation>Choose a folder (subfolders included)</translation>
    </message>
    <message>
        <source>当前图像已修改且尚未导出，确定要退出吗？</source>
        <translation>The picture has changes that have not been exported. Quit anyway?</translation>
    </message>
    <message>
        <source>手机壁纸 (%1)</source>
        <translation>Phone wallpaper (%1)</translation>
    </message>
    <message>
        <source>导出壁纸</source>
        <translation>Export wallpaper</translation>
    </message>
    <message>
        <source>壁纸</source>
        <translation>wallpaper</translation>
    </message>
    <message>
        <source>框饰文件 (%1)</source>
        <translation>Frame pictures (%1)</translation>
    </message>
    <message>
        <source>无法绘制%1：%2</source>
        <translation>Cannot draw %1: %2</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>打开一个图片文件夹 (Ctrl+O)</source>
        <translation>Open a folder of pictures (Ctrl+O)</translation>
    </message>
    <message>
        <source>上一页缩略图 (Page Up)</source>
        <translation>Previous page of thumbnails (Page Up)</translation>
    </message>
    <message>
        <source>下一页缩略图 (Page Down)</source>
        <translation>Next page of thumbnails (Page Down)</translation>
    </message>
    <message>
        <source>缩小一级 (-)</source>
        <translation>Zoom out one step (-)</translation>
    </message>
    <message>
        <source>放大一级 (+)；Ctrl+0 刚好盖满相框，Home 居中</source>
        <translation>Zoom in one step (+); Ctrl+0 just covers the frame, Home centres</translation>
    </message>
    <message>
        <source>在相框里的画面上写字</source>
        <translation>Write text on the framed picture</translation>
    </message>
    <message>
        <source>撤销上一步 (Ctrl+Z)</source>
        <translation>Undo the last step (Ctrl+Z)</translation>
    </message>
    <message>
        <source>重做撤销的一步 (Ctrl+Y)</source>
        <translation>Redo the step undone (Ctrl+Y)</translation>
    </message>
    <message>
        <source>把相框里的画面导出为壁纸文件 (Ctrl+S)</source>
        <translation>Export the framed picture as a wallpaper file (Ctrl+S)</translation>
    </message>
    <message>
        <source>退出程序 (Alt+F4)</source>
        <translation>Quit the program (Alt+F4)</translation>
    </message>
    <message>
        <source>在网上搜索壁纸</source>
        <translation>Search the web for wallpapers</translation>
    </message>
    <message>
        <source>近年手机和平板的常见屏幕尺寸；选“其他尺寸…”可输入任意宽和高 (Ctrl+L)</source>
        <translation>Common screens of recent phones and tablets; choose “Other size…” to type any width and height (Ctrl+L)</translation>
    </message>
    <message>
        <source>用下面列表里选的尺寸</source>
        <translation>Use the size chosen in the list below</translation>
    </message>
    <message>
        <source>无法读取这个文件</source>
        <translation>This file cannot be read</translation>
    </message>
    <message>
        <source>%1 × %2 像素，%3</source>
        <translation>%1 × %2 pixels, %3</translation>
    </message>
    <message>
        <source>其他尺寸…</source>
        <translation>Other size…</translation>
    </message>
    <message>
        <source>当前尺寸  %1 × %2</source>
        <translation>Size  %1 × %2</translation>
    </message>
    <message>
        <source> 待选图片(点选图片进入图像编辑区)</source>
        <translation> Pictures (click one to edit it)</translation>
    </message>
    <message>
        <source>打开图片</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next</translation>
    </message>
    <message>
        <source> 手机屏幕尺寸</source>
        <translation> Screen size</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>框饰选择</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source> 图像编辑区(左键移动图像,右键移动相框,滚轮调整尺寸)</source>
        <translation> Editing (left: picture, right: frame, wheel: zoom)</translation>
    </message>
    <message>
        <source>图像尺寸</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>壁纸搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>霓影手机壁纸编辑器把您喜欢的图片变成手机壁纸：选好手机屏幕尺寸，拖动和缩放图片，加上特效、文字和框饰，就能导出正好是屏幕大小的 JPEG 或 BMP 壁纸。本软件免费使用。</source>
        <translation>Vexlor turns the pictures you like into phone wallpapers: choose the screen size, drag and zoom the picture, add effects, text and a frame, and export a JPEG or BMP wallpaper of exactly the screen&apos;s size. Free to use.</translation>
    </message>
    <message>
        <source>无法打开框饰文件：%1</source>
        <translation>Cannot open the decoration file: %1</translation>
    </message>
</context>
</TS>
