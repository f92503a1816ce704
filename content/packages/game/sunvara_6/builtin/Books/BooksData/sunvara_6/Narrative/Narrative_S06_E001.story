// Villa Sunvara: Tides, episode 1, "The Keys to the Villa".
// The player arrives a day early at a villa above the bay, meets the six other guests, finds a corner by the pool,
// maybe wins the tower room, hears the house rules, picks a kitchen partner for tomorrow's dinner for seven, and
// gets a text from "O".
//
// Read by the next episodes:
//   $s06001_male      the player's title on the place cards (true for Mr); later episodes set $MALE from it
//   $s06001_arrival   how the player met Mireille: "charm", "letter" or "joke"
//   $s06001_pool      who the player spent the afternoon with: "soraya", "tobin" or "lucan"
//   $s06001_tower     the player won the tower room from Ines (the premium choice)
//   $s06001_phone     where the player's phone spent dinner: "basket" (with Mireille) or "pocket"
//   $s06001_partner   the player's kitchen partner for tomorrow, also coupled with the player
//   dario and ines are paired for the kitchen too; every guest has a card.

=== S06_E001
tags: arrival

// The book opens on the beach, and that opening leads into avatar creation for a new player.
@ cutscene Arrival

// Lines with two forms read $MALE: the place-card answer below sets it before the first of them.
set $MALE = false
// A player who reached the villa before giving a name is still greeted by one.
if $playername == null or $playername == ""
  set $playername = "Alex"
end
@ scene DAYWEAR terrace_day In
The ferry was early, the taxi earlier, and here you are above the bay, a whole day ahead of plan.
Your letter says only Villa Sunvara, summer, come as you are. It is signed with a single letter, O.
Me (thinking): Nobody will be up yet. I'll let myself in with the letter's key and be the calm, mysterious one.
@ actor mireille_surprised right
Mireille (surprised): Stop right there! You are not the fish delivery.
Me (surprised): I'm really not.
Mireille (serious): Then you are not on my list until tomorrow. I don't do surprises. I do lists.
Mireille (happy): I'm Mireille. I got here yesterday, so I'm the house captain. Nobody voted. Nobody needed to.
Me (thinking): She has a clipboard. At a holiday villa. Before breakfast.
@ marovanIntro mireille;House captain, self-appointed;Runs on lists and lemonade;Has already labelled the butter
Mireille (serious): The owner wants place cards with titles at dinner. Very formal. So how do I write yours?
choose
  - me_happy: Mr {$playername}, please.
      set $MALE = true
  - me_happy: Ms {$playername}, please.
      set $MALE = false
end
set $s06001_male = $MALE
Mireille (happy): Mr {$playername}. Lovely. Item one, done.$$Ms {$playername}. Lovely. Item one, done.
Mireille (suspicious): Item two. Why is somebody who is not on my list holding a key to my villa?
choose
  - me_flirty: Maybe your list just wasn't ready for me.
      set $s06001_arrival = "charm"
      @ affinity mireille 1 show
      Mireille (embarrassed): That is not how lists work. But I will allow it. Once.
  - me_serious: I got a letter too. Signed with an O.
      set $s06001_arrival = "letter"
      Mireille (surprised): Mine is signed O as well! I assumed O was the owner. Or a very confident vowel.
  - me_excited: I'm the surprise. Every house needs one.
      set $s06001_arrival = "joke"
      @ affinity mireille -1 show
      Mireille (angry): What did I just say about surprises?
end
Dario (outscreen): Mireille! If that is the fish, tell it that it is late and I am disappointed!
Mireille (serious): It's not the fish, Dario! It's a guest! An early one!
Dario (outscreen): An early guest? Worse than the fish. I have not done my hair.
@ actor dario_excited left
Dario (excited): Ah! A handsome stranger on my terrace!$$Ah! A beautiful stranger on my terrace!
@ quest turnhead
Dario (happy): I am Dario. I cook, I sing, and I do not do dishes.
Dario (suspicious): Mireille, you told me the guests arrive tomorrow. I planned the welcome cake for tomorrow.
Mireille (embarrassed): The guests do arrive tomorrow. Officially. Everybody here is a rebel.
@ marovanIntro dario;The cook of the house;Sings to the onions;Has opinions about your breakfast
Mireille (serious): He also does not do schedules.
Dario (flirty): Schedules are for trains. This is a villa. Come, the others are at the pool, pretending to relax.
@ showtop mireille dario
Me (thinking): The pool, in the clothes I slept in on the ferry? I'd better change first.
// The player's first visit to the wardrobe, before the pool: its tip explains the outfits that cost gems.
@ closet SWIMWEAR
-> S06_E001_Pool

=== S06_E001_Pool
@ scene SWIMWEAR pool_day In
The pool is the colour of a mint sweet, and three more strangers are in it, on it or beside it.
@ actor lucan_excited right
Lucan (excited): New person! Legendary. I'm Lucan. I'd shake hands, but I'm about to test the diving board.
@ marovanIntro lucan;Guitar, surfboard, no plan;Calls everything legendary;Lost three pairs of sunglasses today
@ actor soraya left
Soraya: Hello. I'm Soraya, and I'm reading. It's a whole thing.
@ marovanIntro soraya;Reads in the shade;Says little, notices everything;Knows where the good snacks are hidden
Tobin (outscreen): Board's loose. Nobody jump.
Lucan jumps.
@ hideText
@ delayMS 700
@ playSound S06_Splash
Lucan (happy): It held! Mostly!
@ goout lucan
@ actor tobin_serious right
Tobin (serious): It did not hold.
@ marovanIntro tobin;Fixes things that are broken;Fixes things that are not broken yet;Uses words sparingly
Lucan (outscreen): I'm fine! The water broke my fall!
Soraya (serious): He's been at that board since eight. I've been on this page since eight. We are both losing.
Me (thinking): A whole house of guests a day early, and every one of them already has a corner. I need one too.
choose
  - me_happy: Sit in the shade with Soraya.
      set $s06001_pool = "soraya"
      @ affinity soraya 1 show
      Soraya (surprised): You brought your own book. Fine. You can stay. Don't read over my shoulder.
      Soraya (happy): Chapter nine is where the butler lies. I'm telling you so you can relax.
  - me_excited: Help Tobin with the board.
      set $s06001_pool = "tobin"
      @ affinity tobin 1 show
      Tobin (happy): Hold this. Don't let go. Good. You're good at holding.
      Tobin (serious): Now it's safe. Tell Lucan. Actually, don't.
  - me_flirty: Dive in after Lucan.
      set $s06001_pool = "lucan"
      @ playSound S06_Splash
      @ affinity lucan 1 show
      Lucan (excited): Yes! The new person is legendary too! Tobin, we're a club now!
      Tobin (outscreen): I'm not joining a club that jumps.
end
@ lock soraya
Ines (outscreen, noname): Whoever moved my lounger has ten seconds to move it back.
@ setExpression soraya suspicious
Soraya (suspicious): That's Ines. She arrived an hour ago and has filed two complaints already.
@ actor ines_angry
Ines (angry): Three. The third is about the towels. And who are you?
@ marovanIntro ines;A lawyer on holiday, officially;Argues for sport;Knows exactly whose lounger is whose
Ines (flirty): Relax, I only sue on weekdays. Welcome to the circus. I'm the ringmaster, whatever the chart says.
if $s06001_arrival == "letter"
  Ines (suspicious): Mireille says you have a letter from O too. So O invited seven people to a house for six.
else
  Ines (suspicious): Mireille's list says six guests. I count seven. Someone can't count, and it isn't me.
end
@ lock END
Mireille (outscreen): Rooms, everybody! I have a chart! It's laminated!
@ goout all
@ actor mireille_happy right
Mireille (happy): Ines has the tower room, as the letter says. Our early guest gets the box room, by the water heater.
Tobin (outscreen): It hums. It's soothing.
@ actor ines_flirty left
Ines (flirty): Sweet dreams, newcomer. The tower has a balcony, a view of the bay, and me.
@ optionGroup tower
@ optionPrices E
// The first choice that costs gems: its tip says so as the choices come in.
@ FTUE 3
choose
  - *me_excited: Bet Ines the tower room on one game of cards.
      set $s06001_tower = true
      @ hideText
      @ playSound S06_Cards
      @ delayMS 900
      Three hands later, Ines stares at the table as if it has lied to her in court.
      Ines (angry): Best of five.
      Me (happy): Enjoy the water heater. I hear it hums. Very soothing.
      @ affinity ines -1 show
      Mireille (surprised): I'll have to redo the chart. I love redoing the chart.
  - me_idle: Take the box room and keep the peace.
      set $s06001_tower = false
      Ines (happy): A sensible guest. How refreshing. We might even get along.
      @ affinity ines 1 show
      Mireille (happy): Thank you! Keeping the peace is item four.
end
-> S06_E001_Garden

=== S06_E001_Garden
@ scene DAYWEAR garden_day In
Lemon trees lean over a long garden table. Mireille is pinning a sheet of paper to the nearest one.
@ actor mireille_serious right
Mireille (serious): The house rules. One, no running by the pool. Two, no singing to the onions after ten.
@ actor lucan_happy left
Lucan (happy): What's rule three? Please be about snacks.
Mireille (serious): Three, phones go in the basket at dinner. Every phone. The letter is very clear.
Lucan (sad): I'll miss mine. It has my whole playlist and one photo of a very good dog.
Lucan (happy): What's rule four? Is it snacks this time?
Mireille (happy): Four is keep the peace. Five is a secret. Mostly because I'm still writing five.
@ playSound S06_Phone_Buzz
Me (thinking): My phone buzzes in my pocket. Unknown number. It can wait. Can it?
choose
  - me_happy: Drop your phone in the basket.
      set $s06001_phone = "basket"
      @ affinity mireille 1 show
      Mireille (happy): Thank you! A model guest. I'll give it back at midnight, with a label.
  - me_flirty: Hand her a sunglasses case instead.
      set $s06001_phone = "pocket"
      Mireille (happy): Thank you! A model guest.
      @ setExpression lucan surprised
      Lucan (surprised): Wait, are those mine? That's the fourth pair!
end
@ goout all
-> S06_E001_Evening

=== S06_E001_Evening
@ scene PARTYWEAR terrace_night In
@ playMusic S06_Music_Lanterns
By nightfall the terrace is strung with paper lanterns, and Dario has cooked enough for twenty.
@ actor dario_happy right
Dario (happy): Sit, sit! Tonight we eat like a family. A family that met this morning, but still.
Dario (excited): Fish, at last. It arrived at four. I have forgiven it.
@ actor tobin left
if $s06001_pool == "tobin"
  Tobin (happy): Board's fixed. {$playername} held the bolt. Good hands.
elif $s06001_pool == "lucan"
  Tobin (serious): Board's fixed. Nobody jump. That means you two.
else
  Tobin: Board's fixed. Soraya finished her page. Big day for everyone.
end
@ playSound S06_Glass_Clink
Mireille (outscreen): Announcement! The letter asks for a dinner for seven tomorrow, cooked by the house, in pairs.
Dario (surprised): Pairs? In my kitchen?
Mireille (outscreen): I drew the names from a hat. Dario and Ines, you are first.
@ coupleNoView dario ines
@ actor ines_surprised left
Ines (surprised): With him? He sings to the onions.
Dario (flirty): They like it. You will too.
Ines (serious): I want it noted that I object.
Dario (happy): Noted. Overruled. Bring an apron.
@ setExpression ines embarrassed
Soraya (outscreen): And the seventh guest picks a partner. Mireille ran out of paper.
Mireille (outscreen): I did not run out. I ran low.
@ goout all
Me (thinking): So who do I want beside me when this house starts cooking tomorrow?
choose
  - me_happy: Mireille, and her clipboard.
      set $s06001_partner = "mireille"
      @ coupleNoView mireille player
      @ actor mireille_excited
      Mireille (excited): Yes! I'll write us a list of the lists we'll need.
      @ affinity mireille 1 show
  - me_flirty: Lucan. How hard can cooking be?
      set $s06001_partner = "lucan"
      @ coupleNoView lucan player
      @ actor lucan_happy
      Lucan (happy): Legendary. I can make toast. Sometimes both sides.
      @ affinity lucan 1 show
  - me_idle: Soraya. She'll read the recipe.
      set $s06001_partner = "soraya"
      @ coupleNoView soraya player
      @ actor soraya_surprised
      Soraya (surprised): Me? All right. I'll read, you stir. We won't talk while the onions listen.
      @ affinity soraya 1 show
  - me_happy: Tobin. He'll fix whatever we break.
      set $s06001_partner = "tobin"
      @ coupleNoView tobin player
      @ actor tobin_happy
      Tobin (happy): Good. I'll bring a hammer. For the coconuts.
      @ affinity tobin 1 show
end
@ actor dario_suspicious
if $s06001_arrival == "letter"
  Dario (suspicious): Just so we're clear, nobody touches my knives. Not even the guest with the mysterious letter.
else
  Dario (suspicious): Just so we're clear, nobody touches my knives. Not even the guest who came a day early.
end
@ actor lucan_happy
Lucan (happy): To the villa! To the fish! To whoever O is! Legendary!
Soraya (outscreen): He's toasting a stranger who might not exist.
Lucan (excited): That's what makes it legendary.
@ goout all
-> S06_E001_Night

=== S06_E001_Night
@ scene SLEEP bedroom_night In
@ narratorBackground start
Later, the villa goes quiet one lantern at a time.
Down in the dark, the bay breathes in and out against the rocks.
Six strangers fall asleep sure of why they came. The seventh isn't sure of anything.
@ narratorBackground end
// The day's choices are all made and kept: the tip says the story saves as it goes.
@ FTUE 4
if $s06001_phone == "basket"
  Me (thinking): Mireille handed my phone back at midnight, labelled Mr {$playername} in three colours.$$Mireille handed my phone back at midnight, labelled Ms {$playername} in three colours.
else
  Me (thinking): My phone spent dinner in my pocket. Lucan has his sunglasses back, and still wants to know how I had them.
end
if $s06001_tower
  Me (thinking): The tower room. A balcony, the whole bay, and Ines's perfume still in the curtains.
else
  Me (thinking): The box room. The water heater hums. Tobin was right, it's weirdly soothing.
end
Me (thinking): And that message from this afternoon. I never even read it.
svtext: Glad you came a day early, {$playername}. Don't tell them why you're really here. – O
Me (surprised): Why I'm really here?
@ delayMS 600
@ playSound S06_Phone_Buzz
svtext: Lock your door tonight. Someone in this house has a key that isn't theirs.
Me (thinking): The key in my pocket came with the letter. So which key does O mean?
Somewhere below, a door clicks shut.
